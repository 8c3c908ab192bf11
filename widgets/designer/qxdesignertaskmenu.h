// The task-menu entry of the bar, the contacts table and the tree chart in
// Qt Designer: the package's own editor form on the widget's collection, the
// result written back into the widget's data property.
#pragma once

#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionFactory>

#include <QAction>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class TComponentEditor;

class QXDesignerTaskMenu : public QObject, public QDesignerTaskMenuExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    // Editor is the design package's component editor of the widget's
    // control; its first verb names the entry and opens the editor form.
    QXDesignerTaskMenu(QWidget* Widget, std::unique_ptr<TComponentEditor> Editor, QObject* Parent);
    ~QXDesignerTaskMenu() override;

    QAction* preferredEditAction() const override { return FAction; }
    QList<QAction*> taskActions() const override { return {FAction}; }

private:
    void Edit();
    QPointer<QWidget> FWidget;
    std::unique_ptr<TComponentEditor> FEditor;
    QAction* FAction;
};

// Gives the task menu to the widgets that have a collection editor.
class QXDesignerTaskMenuFactory : public QExtensionFactory {
    Q_OBJECT
public:
    using QExtensionFactory::QExtensionFactory;

protected:
    QObject* createExtension(QObject* Object, const QString& Iid, QObject* Parent) const override;
};
