// wprint: the invisible report printer control a list window places once
// (wprint1). The widget only gives the engine (ReportPrinter.h) its place
// on the window; every member is the engine's.
#pragma once

#include "printing/ReportPrinter.h"

#include <QWidget>

class wprint : public QWidget, public ReportPrinter {
    Q_OBJECT
public:
    explicit wprint(QWidget *parent = nullptr) : QWidget(parent) { setVisible(false); }
};
