// The tree chart as a Qt widget.
#pragma once

#include "qxcomponents/widgets/qxcontrolwidget.h"
#include "qxtreeview.h"

/// A tree drawn as a chart of boxes joined by lines, with expanding and
/// collapsing, selection and in-place editing.
///
/// The control itself is `control()`; its nodes are stored in `data` as the
/// hexadecimal digits of their stream, the way a form keeps them.
class QXTreeViewWidget : public QXControlWidget {
    Q_OBJECT
public:
    enum TQXTVNodeStyle { nsSimple, nsShadowed };
    Q_ENUM(TQXTVNodeStyle)
    enum TQXTVNodeImageSide { nisLeft, nisRight };
    Q_ENUM(TQXTVNodeImageSide)
    enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
    Q_ENUM(TPenStyle)
    enum TBorderStyle { bsNone, bsSingle };
    Q_ENUM(TBorderStyle)

    Q_PROPERTY(int nodeWidth READ nodeWidth WRITE setNodeWidth RESET resetNodeWidth)
    Q_PROPERTY(int nodeHeight READ nodeHeight WRITE setNodeHeight RESET resetNodeHeight)
    Q_PROPERTY(int horzSpacing READ horzSpacing WRITE setHorzSpacing RESET resetHorzSpacing)
    Q_PROPERTY(int vertSpacing READ vertSpacing WRITE setVertSpacing RESET resetVertSpacing)
    Q_PROPERTY(int buttonSize READ buttonSize WRITE setButtonSize RESET resetButtonSize)
    Q_PROPERTY(bool showRoot READ showRoot WRITE setShowRoot RESET resetShowRoot)
    Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft RESET resetRightToLeft)
    Q_PROPERTY(QColor nodeColor READ nodeColor WRITE setNodeColor RESET resetNodeColor)
    Q_PROPERTY(QColor nodePenColor READ nodePenColor WRITE setNodePenColor RESET resetNodePenColor)
    Q_PROPERTY(TQXTVNodeStyle nodeStyle READ nodeStyle WRITE setNodeStyle RESET resetNodeStyle)
    Q_PROPERTY(TQXTVNodeImageSide nodeImageSide READ nodeImageSide WRITE setNodeImageSide RESET resetNodeImageSide)
    Q_PROPERTY(QColor buttonColor READ buttonColor WRITE setButtonColor RESET resetButtonColor)
    Q_PROPERTY(QColor selectedNodeColor READ selectedNodeColor WRITE setSelectedNodeColor RESET resetSelectedNodeColor)
    Q_PROPERTY(QColor hiddenSelectedNodeColor READ hiddenSelectedNodeColor WRITE setHiddenSelectedNodeColor RESET resetHiddenSelectedNodeColor)
    Q_PROPERTY(TPenStyle lineStyle READ lineStyle WRITE setLineStyle RESET resetLineStyle)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor RESET resetLineColor)
    Q_PROPERTY(bool showLines READ showLines WRITE setShowLines RESET resetShowLines)
    Q_PROPERTY(bool showButtons READ showButtons WRITE setShowButtons RESET resetShowButtons)
    Q_PROPERTY(bool hideSelection READ hideSelection WRITE setHideSelection RESET resetHideSelection)
    Q_PROPERTY(bool defaultDrawing READ defaultDrawing WRITE setDefaultDrawing RESET resetDefaultDrawing)
    Q_PROPERTY(TBorderStyle borderStyle READ borderStyle WRITE setBorderStyle RESET resetBorderStyle)
    Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor)
    Q_PROPERTY(bool tabStop READ tabStop WRITE setTabStop RESET resetTabStop)
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly RESET resetReadOnly)
    /// The nodes: the "Data" stream as hexadecimal digits.
    Q_PROPERTY(QString data READ data WRITE setData)
    /// The nodes' pictures: an image list set in code (the platform's, or
    /// one `makeImageList()` builds).
    Q_PROPERTY(TCustomImageList* images READ images WRITE setImages STORED false DESIGNABLE false)

    explicit QXTreeViewWidget(QWidget* parent = nullptr);
    ~QXTreeViewWidget() override;

    /// The control, for everything the properties do not cover.
    TQXTreeView* control() const { return static_cast<TQXTreeView*>(FWinControl); }

    QX_WIDGET_INT(nodeWidth, setNodeWidth, resetNodeWidth, NodeWidth)
    QX_WIDGET_INT(nodeHeight, setNodeHeight, resetNodeHeight, NodeHeight)
    QX_WIDGET_INT(horzSpacing, setHorzSpacing, resetHorzSpacing, HorzSpacing)
    QX_WIDGET_INT(vertSpacing, setVertSpacing, resetVertSpacing, VertSpacing)
    QX_WIDGET_INT(buttonSize, setButtonSize, resetButtonSize, ButtonSize)
    QX_WIDGET_BOOL(showRoot, setShowRoot, resetShowRoot, ShowRoot)
    QX_WIDGET_BOOL(rightToLeft, setRightToLeft, resetRightToLeft, RightToLeft)
    QX_WIDGET_COLOR(nodeColor, setNodeColor, resetNodeColor, NodeColor)
    QX_WIDGET_COLOR(nodePenColor, setNodePenColor, resetNodePenColor, NodePenColor)
    QX_WIDGET_ENUM(TQXTVNodeStyle, ::TQXTVNodeStyle, nodeStyle, setNodeStyle, resetNodeStyle, NodeStyle)
    QX_WIDGET_ENUM(TQXTVNodeImageSide, ::TQXTVNodeImageSide, nodeImageSide, setNodeImageSide, resetNodeImageSide, NodeImageSide)
    QX_WIDGET_COLOR(buttonColor, setButtonColor, resetButtonColor, ButtonColor)
    QX_WIDGET_COLOR(selectedNodeColor, setSelectedNodeColor, resetSelectedNodeColor, SelectedNodeColor)
    QX_WIDGET_COLOR(hiddenSelectedNodeColor, setHiddenSelectedNodeColor, resetHiddenSelectedNodeColor, HiddenSelectedNodeColor)
    QX_WIDGET_ENUM(TPenStyle, ::TPenStyle, lineStyle, setLineStyle, resetLineStyle, LineStyle)
    QX_WIDGET_COLOR(lineColor, setLineColor, resetLineColor, LineColor)
    QX_WIDGET_BOOL(showLines, setShowLines, resetShowLines, ShowLines)
    QX_WIDGET_BOOL(showButtons, setShowButtons, resetShowButtons, ShowButtons)
    QX_WIDGET_BOOL(hideSelection, setHideSelection, resetHideSelection, HideSelection)
    QX_WIDGET_BOOL(defaultDrawing, setDefaultDrawing, resetDefaultDrawing, DefaultDrawing)
    QX_WIDGET_ENUM(TBorderStyle, ::TBorderStyle, borderStyle, setBorderStyle, resetBorderStyle, BorderStyle)
    QX_WIDGET_COLOR(color, setColor, resetColor, Color)
    void resetTabStop() {
        resetPublished("TabStop");
        setTabStop(control()->GetTabStop());
    }
    QX_WIDGET_BOOL(readOnly, setReadOnly, resetReadOnly, ReadOnly)
    QX_WIDGET_IMAGES(images, setImages, Images)

    QString data() const { return toHex(collectionData()); }
    void setData(const QString& Hex) { setCollectionData(fromHex(Hex)); }
    /// The nodes' "Data" stream, raw.
    QByteArray collectionData() const;
    void setCollectionData(const QByteArray& Bytes);

Q_SIGNALS:
    /// The selected node changed.
    void change(TQXTreeNode* node);
    /// Before the selection moves to `node`; a slot connected directly may
    /// set `*allowChange` to false to keep it where it is.
    void changing(TQXTreeNode* node, bool* allowChange);
    /// Before a node expands or collapses; `*allow… = false` refuses.
    void expanding(TQXTreeNode* node, bool* allowExpansion);
    void collapsing(TQXTreeNode* node, bool* allowCollapse);
    /// A node expanded or collapsed.
    void expanded(TQXTreeNode* node);
    void collapsed(TQXTreeNode* node);
    /// Before a node's text is edited in place; `*allowEdit = false` refuses.
    void editing(TQXTreeNode* node, bool* allowEdit);
    /// A node's edited text; a slot may change `*text`.
    void edited(TQXTreeNode* node, QString* text);
    /// A node is about to be freed.
    void deletion(TQXTreeNode* node);
    /// Before a node is drawn: a slot may set its image indexes.
    void getImageIndex(TQXTreeNode* node);
    /// With `defaultDrawing` off, a slot connected to this draws the node in
    /// `nodeRect` on the control's canvas. Unconnected, the chart draws it.
    void drawNode(TQXTreeNode* node, QRect nodeRect);
};
