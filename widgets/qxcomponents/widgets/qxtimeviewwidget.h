// The planner as a Qt widget.
#pragma once

#include "qxcomponents/widgets/qxcontrolwidget.h"
#include "qxtimeview.h"

/// A day planner: days side by side on a time scale, with items placed in
/// them, time selection, dragging and in-place editing.
///
/// The control itself is `control()`; its items are stored in `data` as the
/// hexadecimal digits of their stream, the way a form keeps them.
class QXTimeViewWidget : public QXControlWidget {
    Q_OBJECT
public:
    enum TQXTVRulerMarkMinutes { rmm5Minutes, rmm6Minutes, rmm10Minutes, rmm15Minutes, rmm30Minutes, rmm60Minutes };
    Q_ENUM(TQXTVRulerMarkMinutes)
    enum TQXTVTimeFormat { tf12Hours, tf24Hours, tfLocaleDefault };
    Q_ENUM(TQXTVTimeFormat)
    enum TBorderStyle { bsNone, bsSingle };
    Q_ENUM(TBorderStyle)
    enum TQXTVDragMode { dmStartDrag, dmDragging, dmEndDrag };
    Q_ENUM(TQXTVDragMode)
    enum TQXTVOption {
        tvoTimeSelection = 1 << 0,
        tvoMutipleDaySelection = 1 << 1,
        tvoItemsSelection = 1 << 2,
        tvoShowDaysGapCover = 1 << 3,
        tvoAutoTimeScaleAdjust = 1 << 4,
        tvoSnapItemToItem = 1 << 5,
        tvoSnapItemToWorkingHours = 1 << 6,
        tvoItemsBelowMark = 1 << 7,
        tvoItemsAboveMark = 1 << 8
    };
    Q_DECLARE_FLAGS(TQXTVOptions, TQXTVOption)
    Q_FLAG(TQXTVOptions)
    enum TQXTVCustomDrawOption {
        cdoCaptions = 1 << 0,
        cdoItems = 1 << 1,
        cdoDays = 1 << 2,
        cdoRuler = 1 << 3,
        cdoTopSpace = 1 << 4
    };
    Q_DECLARE_FLAGS(TQXTVCustomDrawOptions, TQXTVCustomDrawOption)
    Q_FLAG(TQXTVCustomDrawOptions)
    enum TQXTVDragOption {
        doBeginWork = 1 << 0,
        doEndWork = 1 << 1,
        doItemStart = 1 << 2,
        doItemStartToOtherDay = 1 << 3,
        doItemEnd = 1 << 4,
        doItemEndToOtherDay = 1 << 5,
        doItem = 1 << 6,
        doItemToOtherDay = 1 << 7
    };
    Q_DECLARE_FLAGS(TQXTVDragOptions, TQXTVDragOption)
    Q_FLAG(TQXTVDragOptions)
    enum TQXTVHintsOption {
        hoBeginWorkDrag = 1 << 0,
        hoEndWorkDrag = 1 << 1,
        hoSelection = 1 << 2,
        hoAllDaySelection = 1 << 3,
        hoItemStartDrag = 1 << 4,
        hoItemEndDrag = 1 << 5,
        hoItemDrag = 1 << 6
    };
    Q_DECLARE_FLAGS(TQXTVHintsOptions, TQXTVHintsOption)
    Q_FLAG(TQXTVHintsOptions)

    /// The first day shown.
    Q_PROPERTY(TDragMode dragMode READ dragMode WRITE setDragMode RESET resetDragMode)
    Q_PROPERTY(QDate date READ date WRITE setDate)
    Q_PROPERTY(int daysCount READ daysCount WRITE setDaysCount RESET resetDaysCount)
    Q_PROPERTY(int minWorkingHours READ minWorkingHours WRITE setMinWorkingHours RESET resetMinWorkingHours)
    Q_PROPERTY(TQXTVRulerMarkMinutes rulerMarkMinutes READ rulerMarkMinutes WRITE setRulerMarkMinutes RESET resetRulerMarkMinutes)
    Q_PROPERTY(int rulerMarkHeight READ rulerMarkHeight WRITE setRulerMarkHeight RESET resetRulerMarkHeight)
    Q_PROPERTY(int captionHeight READ captionHeight WRITE setCaptionHeight RESET resetCaptionHeight)
    Q_PROPERTY(bool showRuler READ showRuler WRITE setShowRuler RESET resetShowRuler)
    Q_PROPERTY(int rulerWidth READ rulerWidth WRITE setRulerWidth RESET resetRulerWidth)
    Q_PROPERTY(bool showTopSpace READ showTopSpace WRITE setShowTopSpace RESET resetShowTopSpace)
    Q_PROPERTY(int daysGapWidth READ daysGapWidth WRITE setDaysGapWidth RESET resetDaysGapWidth)
    Q_PROPERTY(bool smoothScroll READ smoothScroll WRITE setSmoothScroll RESET resetSmoothScroll)
    Q_PROPERTY(int vScrollPosition READ vScrollPosition WRITE setVScrollPosition RESET resetVScrollPosition)
    Q_PROPERTY(TQXTVOptions options READ options WRITE setOptions RESET resetOptions)
    Q_PROPERTY(TBorderStyle borderStyle READ borderStyle WRITE setBorderStyle RESET resetBorderStyle)
    Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor)
    Q_PROPERTY(QColor rulerColor READ rulerColor WRITE setRulerColor RESET resetRulerColor)
    Q_PROPERTY(QColor rulerMarksColor READ rulerMarksColor WRITE setRulerMarksColor RESET resetRulerMarksColor)
    Q_PROPERTY(TQXTVTimeFormat rulerTimeFormat READ rulerTimeFormat WRITE setRulerTimeFormat RESET resetRulerTimeFormat)
    Q_PROPERTY(QColor timeLinesColor READ timeLinesColor WRITE setTimeLinesColor RESET resetTimeLinesColor)
    Q_PROPERTY(bool showTimeLines READ showTimeLines WRITE setShowTimeLines RESET resetShowTimeLines)
    Q_PROPERTY(QColor daysGapColor READ daysGapColor WRITE setDaysGapColor RESET resetDaysGapColor)
    Q_PROPERTY(QColor daysGapCoverColor READ daysGapCoverColor WRITE setDaysGapCoverColor RESET resetDaysGapCoverColor)
    Q_PROPERTY(QColor workingHoursColor READ workingHoursColor WRITE setWorkingHoursColor RESET resetWorkingHoursColor)
    Q_PROPERTY(QColor timeSelectionColor READ timeSelectionColor WRITE setTimeSelectionColor RESET resetTimeSelectionColor)
    Q_PROPERTY(QColor itemSelectionColor READ itemSelectionColor WRITE setItemSelectionColor RESET resetItemSelectionColor)
    Q_PROPERTY(QColor allDaySelectionColor READ allDaySelectionColor WRITE setAllDaySelectionColor RESET resetAllDaySelectionColor)
    Q_PROPERTY(QColor allDayItemSelectionColor READ allDayItemSelectionColor WRITE setAllDayItemSelectionColor RESET resetAllDayItemSelectionColor)
    Q_PROPERTY(QColor topSpaceColor READ topSpaceColor WRITE setTopSpaceColor RESET resetTopSpaceColor)
    Q_PROPERTY(int privateImageIndex READ privateImageIndex WRITE setPrivateImageIndex RESET resetPrivateImageIndex)
    Q_PROPERTY(int reminderImageIndex READ reminderImageIndex WRITE setReminderImageIndex RESET resetReminderImageIndex)
    Q_PROPERTY(QString longCaptionFormat READ longCaptionFormat WRITE setLongCaptionFormat RESET resetLongCaptionFormat)
    Q_PROPERTY(QString mediumCaptionFormat READ mediumCaptionFormat WRITE setMediumCaptionFormat RESET resetMediumCaptionFormat)
    Q_PROPERTY(QString shortCaptionFormat READ shortCaptionFormat WRITE setShortCaptionFormat RESET resetShortCaptionFormat)
    Q_PROPERTY(TQXTVCustomDrawOptions customDrawOptions READ customDrawOptions WRITE setCustomDrawOptions RESET resetCustomDrawOptions)
    Q_PROPERTY(int selectResolution READ selectResolution WRITE setSelectResolution RESET resetSelectResolution)
    Q_PROPERTY(bool clickToEdit READ clickToEdit WRITE setClickToEdit RESET resetClickToEdit)
    Q_PROPERTY(bool itemClickOnDrag READ itemClickOnDrag WRITE setItemClickOnDrag RESET resetItemClickOnDrag)
    Q_PROPERTY(bool createOnType READ createOnType WRITE setCreateOnType RESET resetCreateOnType)
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly RESET resetReadOnly)
    Q_PROPERTY(TQXTVDragOptions dragOptions READ dragOptions WRITE setDragOptions RESET resetDragOptions)
    Q_PROPERTY(TQXTVHintsOptions hintsOptions READ hintsOptions WRITE setHintsOptions RESET resetHintsOptions)
    Q_PROPERTY(int itemDragResolution READ itemDragResolution WRITE setItemDragResolution RESET resetItemDragResolution)
    Q_PROPERTY(int itemsSnap READ itemsSnap WRITE setItemsSnap RESET resetItemsSnap)
    Q_PROPERTY(int minItemLength READ minItemLength WRITE setMinItemLength RESET resetMinItemLength)
    Q_PROPERTY(bool customEditing READ customEditing WRITE setCustomEditing RESET resetCustomEditing)
    /// The items: the "Data" stream as hexadecimal digits.
    Q_PROPERTY(QString data READ data WRITE setData)

    Q_PROPERTY(QFont rulerFont READ rulerFont WRITE setRulerFont)
    /// The items' pictures (`privateImageIndex`, `reminderImageIndex`): an
    /// image list set in code (the platform's, or one `makeImageList()` builds).
    Q_PROPERTY(TCustomImageList* images READ images WRITE setImages STORED false DESIGNABLE false)
    /// The marks shown when items lie above or below the visible hours.
    Q_PROPERTY(QImage itemsAboveMark READ itemsAboveMark WRITE setItemsAboveMark STORED false)
    Q_PROPERTY(QImage itemsBelowMark READ itemsBelowMark WRITE setItemsBelowMark STORED false)
    explicit QXTimeViewWidget(QWidget* parent = nullptr);
    ~QXTimeViewWidget() override;

    /// The control, for everything the properties do not cover.
    TQXTimeView* control() const { return static_cast<TQXTimeView*>(FWinControl); }

    QX_WIDGET_FONT(rulerFont, setRulerFont, RulerFont)
    QX_WIDGET_IMAGES(images, setImages, Images)
    QImage itemsAboveMark() const { return toQImage(control()->GetItemsAboveMark()); }
    void setItemsAboveMark(const QImage& Value);
    QImage itemsBelowMark() const { return toQImage(control()->GetItemsBelowMark()); }
    void setItemsBelowMark(const QImage& Value);

    QDate date() const { return toQDate(control()->GetDate()); }
    void setDate(QDate Value) { control()->SetDate(toTDate(Value)); }
    QX_WIDGET_INT(daysCount, setDaysCount, resetDaysCount, DaysCount)
    QX_WIDGET_INT(minWorkingHours, setMinWorkingHours, resetMinWorkingHours, MinWorkingHours)
    QX_WIDGET_ENUM(TQXTVRulerMarkMinutes, ::TQXTVRulerMarkMinutes, rulerMarkMinutes, setRulerMarkMinutes, resetRulerMarkMinutes, RulerMarkMinutes)
    QX_WIDGET_INT(rulerMarkHeight, setRulerMarkHeight, resetRulerMarkHeight, RulerMarkHeight)
    QX_WIDGET_INT(captionHeight, setCaptionHeight, resetCaptionHeight, CaptionHeight)
    QX_WIDGET_BOOL(showRuler, setShowRuler, resetShowRuler, ShowRuler)
    QX_WIDGET_INT(rulerWidth, setRulerWidth, resetRulerWidth, RulerWidth)
    QX_WIDGET_BOOL(showTopSpace, setShowTopSpace, resetShowTopSpace, ShowTopSpace)
    QX_WIDGET_INT(daysGapWidth, setDaysGapWidth, resetDaysGapWidth, DaysGapWidth)
    QX_WIDGET_BOOL(smoothScroll, setSmoothScroll, resetSmoothScroll, SmoothScroll)
    QX_WIDGET_INT(vScrollPosition, setVScrollPosition, resetVScrollPosition, VScrollPosition)
    QX_WIDGET_SET(TQXTVOptions, ::TQXTVOptions, options, setOptions, resetOptions, Options)
    QX_WIDGET_ENUM(TBorderStyle, ::TBorderStyle, borderStyle, setBorderStyle, resetBorderStyle, BorderStyle)
    QX_WIDGET_COLOR(color, setColor, resetColor, Color)
    QX_WIDGET_COLOR(rulerColor, setRulerColor, resetRulerColor, RulerColor)
    QX_WIDGET_COLOR(rulerMarksColor, setRulerMarksColor, resetRulerMarksColor, RulerMarksColor)
    QX_WIDGET_ENUM(TQXTVTimeFormat, ::TQXTVTimeFormat, rulerTimeFormat, setRulerTimeFormat, resetRulerTimeFormat, RulerTimeFormat)
    QX_WIDGET_COLOR(timeLinesColor, setTimeLinesColor, resetTimeLinesColor, TimeLinesColor)
    QX_WIDGET_BOOL(showTimeLines, setShowTimeLines, resetShowTimeLines, ShowTimeLines)
    QX_WIDGET_COLOR(daysGapColor, setDaysGapColor, resetDaysGapColor, DaysGapColor)
    QX_WIDGET_COLOR(daysGapCoverColor, setDaysGapCoverColor, resetDaysGapCoverColor, DaysGapCoverColor)
    QX_WIDGET_COLOR(workingHoursColor, setWorkingHoursColor, resetWorkingHoursColor, WorkingHoursColor)
    QX_WIDGET_COLOR(timeSelectionColor, setTimeSelectionColor, resetTimeSelectionColor, TimeSelectionColor)
    QX_WIDGET_COLOR(itemSelectionColor, setItemSelectionColor, resetItemSelectionColor, ItemSelectionColor)
    QX_WIDGET_COLOR(allDaySelectionColor, setAllDaySelectionColor, resetAllDaySelectionColor, AllDaySelectionColor)
    QX_WIDGET_COLOR(allDayItemSelectionColor, setAllDayItemSelectionColor, resetAllDayItemSelectionColor, AllDayItemSelectionColor)
    QX_WIDGET_COLOR(topSpaceColor, setTopSpaceColor, resetTopSpaceColor, TopSpaceColor)
    QX_WIDGET_INT(privateImageIndex, setPrivateImageIndex, resetPrivateImageIndex, PrivateImageIndex)
    QX_WIDGET_INT(reminderImageIndex, setReminderImageIndex, resetReminderImageIndex, ReminderImageIndex)
    QX_WIDGET_STRING(longCaptionFormat, setLongCaptionFormat, resetLongCaptionFormat, LongCaptionFormat)
    QX_WIDGET_STRING(mediumCaptionFormat, setMediumCaptionFormat, resetMediumCaptionFormat, MediumCaptionFormat)
    QX_WIDGET_STRING(shortCaptionFormat, setShortCaptionFormat, resetShortCaptionFormat, ShortCaptionFormat)
    QX_WIDGET_SET(TQXTVCustomDrawOptions, ::TQXTVCustomDrawOptions, customDrawOptions, setCustomDrawOptions, resetCustomDrawOptions, CustomDrawOptions)
    QX_WIDGET_INT(selectResolution, setSelectResolution, resetSelectResolution, SelectResolution)
    QX_WIDGET_BOOL(clickToEdit, setClickToEdit, resetClickToEdit, ClickToEdit)
    QX_WIDGET_BOOL(itemClickOnDrag, setItemClickOnDrag, resetItemClickOnDrag, ItemClickOnDrag)
    QX_WIDGET_BOOL(createOnType, setCreateOnType, resetCreateOnType, CreateOnType)
    QX_WIDGET_BOOL(readOnly, setReadOnly, resetReadOnly, ReadOnly)
    QX_WIDGET_SET(TQXTVDragOptions, ::TQXTVDragOptions, dragOptions, setDragOptions, resetDragOptions, DragOptions)
    QX_WIDGET_SET(TQXTVHintsOptions, ::TQXTVHintsOptions, hintsOptions, setHintsOptions, resetHintsOptions, HintsOptions)
    QX_WIDGET_INT(itemDragResolution, setItemDragResolution, resetItemDragResolution, ItemDragResolution)
    QX_WIDGET_INT(itemsSnap, setItemsSnap, resetItemsSnap, ItemsSnap)
    QX_WIDGET_INT(minItemLength, setMinItemLength, resetMinItemLength, MinItemLength)
    QX_WIDGET_BOOL(customEditing, setCustomEditing, resetCustomEditing, CustomEditing)

    QString data() const { return toHex(collectionData()); }
    void setData(const QString& Hex) { setCollectionData(fromHex(Hex)); }
    /// The items' "Data" stream, raw.
    QByteArray collectionData() const;
    void setCollectionData(const QByteArray& Bytes);

Q_SIGNALS:
    /// The selected time changed: its start and end.
    void selectionChanged(QDateTime startTime, QDateTime endTime);
    /// The selected all-day range changed.
    void allDaySelectionChanged(QDateTime startTime, QDateTime endTime);
    /// An item was clicked, or double-clicked.
    void itemClick(TQXTimeViewItem* item);
    void itemDblClick(TQXTimeViewItem* item);
    /// Before an item's caption is edited in place; a slot connected directly
    /// may set `*canEdit` to false to refuse.
    void editingItem(TQXTimeViewItem* item, bool* canEdit);
    /// An item's edited caption; a slot may change `*newText`.
    void editedItem(TQXTimeViewItem* item, QString* newText);
    /// The time scale changed (marks or their height).
    void timeScaleChanged();
    /// An item is about to be freed.
    void deletion(TQXTimeViewItem* item);
    /// Typing on a selection creates an item from `startTime` to `endTime`
    /// unless a slot connected directly sets `*allowCreation` to false;
    /// `createdOnType` reports the new item.
    void createOnType(QDateTime startTime, QDateTime endTime, bool allDayItem, bool* allowCreation);
    void createdOnType(TQXTimeViewItem* item);
    /// Where the in-place editor goes when custom editing is on; a slot
    /// connected directly may change `*editRect` (control coordinates).
    void getEditRect(TQXTimeviewDay* day, TQXTimeViewItem* item, QRect* editRect);
    /// A day was added to the view.
    void newDay(TQXTimeviewDay* day);
    /// A day's working hours changed.
    void changeBeginWork(TQXTimeviewDay* day);
    void changeEndWork(TQXTimeviewDay* day);

    /// Custom drawing: with the matching `customDrawOptions` flag on, a slot
    /// connected to one of these draws that part on `canvas` instead of the
    /// planner. Unconnected, the planner draws it.
    void drawCaption(TCanvas* canvas, QRect rect, TQXTimeviewDay* day);
    void drawItem(TCanvas* canvas, TQXTimeViewItem* item, QRect rect);
    void drawRuler(TCanvas* canvas, QRect rect, int yOffset);
    void drawDay(TCanvas* canvas, TQXTimeviewDay* day, QRect rect, int yOffset);
    void drawTopSpace(TCanvas* canvas, TQXTimeviewDay* day, QRect rect);

    /// Hints while selecting or dragging, with the matching `hintsOptions`
    /// flag on: a slot connected directly writes `*hint` (and may change
    /// `*hintWidth`), which shows next to the pointer. Unconnected, no hint.
    void selectionHint(QDateTime startTime, QDateTime endTime, QString* hint, int* hintWidth);
    void allDaySelectionHint(QDateTime startTime, QDateTime endTime, QString* hint, int* hintWidth);
    void beginWorkDragHint(QTime startWork, QTime endWork, TQXTimeviewDay* day, QString* hint, int* hintWidth);
    void endWorkDragHint(QTime startWork, QTime endWork, TQXTimeviewDay* day, QString* hint, int* hintWidth);
    void itemStartDragHint(TQXTimeViewItem* item, QDateTime startTime, QDateTime endTime, QString* hint, int* hintWidth);
    void itemEndDragHint(TQXTimeViewItem* item, QDateTime startTime, QDateTime endTime, QString* hint, int* hintWidth);
    void itemDragHint(TQXTimeViewItem* item, QDateTime startTime, QDateTime endTime, QString* hint, int* hintWidth);

    /// A drag of working hours, an item's edge or a whole item: its start,
    /// each step and its end.
    void dragBeginWork(TQXTimeviewDay* day, QXTimeViewWidget::TQXTVDragMode mode);
    void dragEndWork(TQXTimeviewDay* day, QXTimeViewWidget::TQXTVDragMode mode);
    void dragItemStart(TQXTimeViewItem* item, QXTimeViewWidget::TQXTVDragMode mode);
    void dragItemEnd(TQXTimeViewItem* item, QXTimeViewWidget::TQXTVDragMode mode);
    void dragItem(TQXTimeViewItem* item, QXTimeViewWidget::TQXTVDragMode mode);
    /// A dragged item is about to become an all-day item, or a timed one; a
    /// slot connected directly may set `*canDrag` to false to keep it as it is.
    void dragItemToAllDay(TQXTimeViewItem* item, bool* canDrag);
    void dragItemFromAllDay(TQXTimeViewItem* item, bool* canDrag);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QXTimeViewWidget::TQXTVOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(QXTimeViewWidget::TQXTVCustomDrawOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(QXTimeViewWidget::TQXTVDragOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(QXTimeViewWidget::TQXTVHintsOptions)
