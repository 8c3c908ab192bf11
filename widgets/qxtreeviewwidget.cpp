#include "qxcomponents/widgets/qxtreeviewwidget.h"

#include "core/streams.h"

QXTreeViewWidget::QXTreeViewWidget(QWidget* parent) : QXControlWidget(new TQXTreeView(nullptr), parent) {
    TQXTreeView* tree = control();
    tree->SetOnChange([this](TObject*, TQXTreeNode* Node) { emit change(Node); });
    tree->SetOnChanging([this](TObject*, TQXTreeNode* Node, bool& Allow) { emit changing(Node, &Allow); });
    tree->SetOnExpanding([this](TObject*, TQXTreeNode* Node, bool& Allow) { emit expanding(Node, &Allow); });
    tree->SetOnCollapsing([this](TObject*, TQXTreeNode* Node, bool& Allow) { emit collapsing(Node, &Allow); });
    tree->SetOnExpanded([this](TObject*, TQXTreeNode* Node) { emit expanded(Node); });
    tree->SetOnCollapsed([this](TObject*, TQXTreeNode* Node) { emit collapsed(Node); });
    tree->SetOnEditing([this](TObject*, TQXTreeNode* Node, bool& Allow) { emit editing(Node, &Allow); });
    tree->SetOnEdited([this](TObject*, TQXTreeNode* Node, std::string& S) {
        QString text = toQString(S);
        emit edited(Node, &text);
        S = toStdString(text);
    });
}

QXTreeViewWidget::~QXTreeViewWidget() { releaseControl(); }

QByteArray QXTreeViewWidget::collectionData() const {
    TMemoryStream stream;
    control()->GetItems()->WriteData(&stream);
    return QByteArray(reinterpret_cast<const char*>(stream.Memory()), qsizetype(stream.GetSize()));
}

void QXTreeViewWidget::setCollectionData(const QByteArray& Bytes) {
    TMemoryStream stream;
    stream.Write(Bytes.constData(), int32_t(Bytes.size()));
    stream.Seek(0, soBeginning);
    control()->GetItems()->ReadData(&stream);
}
