#include "qxcomponents/widgets/qxtimeviewwidget.h"

#include "core/streams.h"

QXTimeViewWidget::QXTimeViewWidget(QWidget* parent) : QXControlWidget(new TQXTimeView(nullptr), parent) {
    TQXTimeView* view = control();
    view->SetOnSelectionChanged([this](TObject*, TDateTime Start, TDateTime End) {
        emit selectionChanged(toQDateTime(Start), toQDateTime(End));
    });
    view->SetOnAllDaySelectionChanged([this](TObject*, TDateTime Start, TDateTime End) {
        emit allDaySelectionChanged(toQDateTime(Start), toQDateTime(End));
    });
    view->SetOnItemClick([this](TObject*, TQXTimeViewItem* Item) { emit itemClick(Item); });
    view->SetOnItemDblClick([this](TObject*, TQXTimeViewItem* Item) { emit itemDblClick(Item); });
    view->SetOnEditingItem([this](TObject*, TQXTimeViewItem* Item, bool& CanEdit) { emit editingItem(Item, &CanEdit); });
    view->SetOnEditedItem([this](TObject*, TQXTimeViewItem* Item, std::string& NewText) {
        QString text = toQString(NewText);
        emit editedItem(Item, &text);
        NewText = toStdString(text);
    });
    view->SetOnTimeScaleChanged([this](TObject*) { emit timeScaleChanged(); });
}

QXTimeViewWidget::~QXTimeViewWidget() { releaseControl(); }

QByteArray QXTimeViewWidget::collectionData() const {
    TMemoryStream stream;
    control()->GetItems()->WriteData(&stream);
    return QByteArray(reinterpret_cast<const char*>(stream.Memory()), qsizetype(stream.GetSize()));
}

void QXTimeViewWidget::setCollectionData(const QByteArray& Bytes) {
    TMemoryStream stream;
    stream.Write(Bytes.constData(), int32_t(Bytes.size()));
    stream.Seek(0, soBeginning);
    control()->GetItems()->ReadData(&stream);
}
