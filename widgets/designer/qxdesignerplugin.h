// The Qt Designer plugin: the six widgets in Designer's widget box.
#pragma once

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QObject>

#include <functional>

// One widget class as Designer sees it.
class QXDesignerWidget : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    // The plugin's table fills this by position, so a reordered or inserted field must be matched
    // in every row there.
    struct TInfo {
        // Must be the exact C++ class name: it goes into the form's XML, and the default object
        // name is cut from it.
        QString ClassName;
        QString Header;
        QString Icon;  // a palette picture's resource name
        QString ToolTip;
        QString WhatsThis;
        // Gets Designer's parent from createWidget() and null from domXml(), which deletes the
        // result itself.
        std::function<QWidget*(QWidget*)> Create;
    };
    QXDesignerWidget(TInfo Info, QObject* Parent);

    QString name() const override { return FInfo.ClassName; }
    QString group() const override;
    QString toolTip() const override { return FInfo.ToolTip; }
    QString whatsThis() const override { return FInfo.WhatsThis; }
    QString includeFile() const override { return FInfo.Header; }
    QIcon icon() const override;
    bool isContainer() const override { return false; }
    QWidget* createWidget(QWidget* parent) override { return FInfo.Create(parent); }
    bool isInitialized() const override { return FInitialized; }
    void initialize(QDesignerFormEditorInterface* Core) override;
    QString domXml() const override;

private:
    TInfo FInfo;
    // Turned on by the first initialize() and never turned off.
    bool FInitialized = false;
};

// The collection interface lets one plugin library offer several widgets.
class QXDesignerPlugin : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
public:
    explicit QXDesignerPlugin(QObject* Parent = nullptr);
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return FWidgets; }

private:
    // Does not own its entries: they are QObject children of the plugin, listed in the order of
    // the constructor's table.
    QList<QDesignerCustomWidgetInterface*> FWidgets;
};
