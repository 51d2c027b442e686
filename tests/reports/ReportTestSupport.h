// Helpers of the report window tests: opening a voucher list through its
// options window, reading the grid and labels as shown, answering the
// print settings dialog, and reading raw print captures as plain text.
#pragma once

#include "VoucherListFixture.h"

#include "printing/LinePrinterCodec.h"
#include "printing/gridx.h"
#include "printing/yzcsetup.h"
#include "reports/ReportWindows.h"
#include "reports/exrapor.h"
#include "reports/fislist.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

class ReportTest : public VoucherListTestBase {
protected:
    void SetUp() override
    {
        VoucherListTestBase::SetUp();
        RegisterReportWindows();
    }

    static void click(QAbstractButton *b)
    {
        // A check box answers on its box and caption only, not on the
        // empty rest of its width: click its box.
        const bool check = b->inherits("QCheckBox") || b->inherits("QRadioButton");
        QTest::mouseClick(b, Qt::LeftButton, {},
                          QPoint(check ? 8 : b->width() / 2, b->height() / 2));
    }
    static QStringList gridRows(const exrapor *w)
    {
        QStringList out;
        const gridx *g = w->gridx1;
        for (int32_t r = 1; r <= g->ListeAdet(); ++r) {
            QStringList cells;
            for (int c = 1; c <= g->model().columnCount(); ++c)
                cells << g->GetData(r, c, true).toText();
            out << cells.join(u'|');
        }
        return out;
    }
    static QString labels(const exrapor *w)
    {
        return w->Label1[0]->text() + u'/' + w->Label1[1]->text();
    }
    // The print settings dialog that is up, answered: raw (line printer)
    // or graphic, then OK or cancel.
    static void answerPrintSettings(QWidget *owner, bool ok, bool raw = true)
    {
        auto *dialog = owner->findChild<yzcsetup *>();
        ASSERT_NE(dialog, nullptr);
        if (ok) {
            click(dialog->findChild<QRadioButton *>(raw ? QStringLiteral("Option1(0)")
                                                        : QStringLiteral("Option1(1)")));
            click(dialog->findChild<QPushButton *>(QStringLiteral("Command4")));
        } else {
            click(dialog->findChild<QPushButton *>(QStringLiteral("Command5")));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Raw bytes without printer codes, as the cp1254/857 text they print.
    static QByteArray plain(QByteArray line)
    {
        for (const char *code : {"\x1bG", "\x1bH", "\x1b" "4", "\x1b" "5", "\x1b" "E", "\x1b" "F"})
            line.replace(code, "");
        line.replace(QByteArray("\x1b-\x01", 3), "");
        line.replace(QByteArray("\x1b-\x00", 3), "");
        line.replace("\x0f", "");
        line.replace("\x12", "");
        return line;
    }
    QList<QByteArray> printedLines() const
    {
        QList<QByteArray> lines;
        QByteArray bytes = readBytes(capture());
        for (QByteArray &l : bytes.split('\n')) {
            if (l.endsWith('\r'))
                l.chop(1);
            lines << plain(l);
        }
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    static QByteArray enc(const QString &text) { return lineprinter::encodeText(text); }
    int jobCount() const
    {
        return readBytes(capture() + QStringLiteral(".jobs")).count('\n');
    }
};
