#include "qxcomponents/widgets/qxtreeviewwidget.h"

QXTreeViewWidget::QXTreeViewWidget(QWidget* parent) : QXControlWidget(new QXLinked<TQXTreeView>(nullptr), parent) {
    TQXTreeView* tree = control();
    tree->SetOnChange([this](TObject*, TQXTreeNode* Node) { emit change(Node); });
    tree->SetOnChanging([this](TObject*, TQXTreeNode* Node, bool& Allow) { emit changing(Node, &Allow); });
    tree->SetOnExpanding([this](TObject*, TQXTreeNode* Node, bool& Allow) { emit expanding(Node, &Allow); });
    tree->SetOnCollapsing([this](TObject*, TQXTreeNode* Node, bool& Allow) { emit collapsing(Node, &Allow); });
    tree->SetOnExpanded([this](TObject*, TQXTreeNode* Node) { emit expanded(Node); });
    tree->SetOnCollapsed([this](TObject*, TQXTreeNode* Node) { emit collapsed(Node); });
    tree->SetOnEditing([this](TObject*, TQXTreeNode* Node, bool& Allow) { emit editing(Node, &Allow); });
    tree->SetOnDeletion([this](TObject*, TQXTreeNode* Node) { emit deletion(Node); });
    tree->SetOnGetImageIndex([this](TObject*, TQXTreeNode* Node) { emit getImageIndex(Node); });
    tree->SetOnEdited([this](TObject*, TQXTreeNode* Node, std::string& S) {
        QString text = toQString(S);
        emit edited(Node, &text);
        // Bytes that are no UTF-8 stay as they were unless a slot rewrote them.
        if (text != toQString(S)) S = toStdString(text);
    });
    linkWhileConnected(&QXTreeViewWidget::drawNode, &TQXTreeView::GetOnDrawNode, &TQXTreeView::SetOnDrawNode,
                       TQXTVDrawNodeEvent([this](TObject*, TQXTreeNode* Node, const TRect& R) {
                           emit drawNode(Node, toQRect(R));
                       }));
}

QXTreeViewWidget::~QXTreeViewWidget() { releaseControl(); }

QByteArray QXTreeViewWidget::collectionData() const { return writeCollection(control()->GetItems()); }

void QXTreeViewWidget::setCollectionData(const QByteArray& Bytes) { readCollection(control()->GetItems(), Bytes); }
