#include "design/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void SetClipboardText(const std::string& Text) {
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(QString::fromStdString(Text));
}

std::string GetClipboardText() {
    QClipboard* c = QGuiApplication::clipboard();
    return c ? c->text().toStdString() : std::string();
}
