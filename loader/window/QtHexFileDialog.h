#pragma once

// The open dialog CommonDialog1 of the loader window, as a QFileDialog.

#include "loader/run/RunView.h"

class QWidget;

namespace flashwright {

class QtHexFileDialog final : public HexFileDialog {
public:
    explicit QtHexFileDialog(QWidget* parent) : parent_(parent) {}

    QString chooseHexFile(const QString& title, const QString& filter) override;

    // "Description (*.X)|*.X|Other (*.*)|*.*" as Qt's name filters:
    // "Description (*.X);;Other (*.*)".
    [[nodiscard]] static QString nameFilters(const QString& filter);

private:
    QWidget* parent_;
};

} // namespace flashwright
