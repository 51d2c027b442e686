// The date and number boxes of the report options windows.
#include "controls/DateEntryBox.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

// Event filter for one date or number box. The box is its parent, so the filter is deleted with
// the box. Returning true drops the event; returning false lets the line edit handle it as usual.
class EntryFilter : public QObject {
public:
    EntryFilter(QLineEdit *box, bool date) : QObject(box), m_date(date) {}

    bool eventFilter(QObject *watched, QEvent *e) override
    {
        auto *box = static_cast<QLineEdit *>(watched);
        if (e->type() == QEvent::FocusIn) {
            // After the line edit's own focus handling, which may place
            // the caret.
            QTimer::singleShot(0, box, [box] {
                // The box may have lost the focus again before the zero-delay timer fires, so
                // nothing is selected then.
                if (box->hasFocus())
                    box->selectAll();
            });
            return false;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Backspace) {
            if (m_date)
                beforeBackspace(box);
            return false;
        }
        const QString t = k->text();
        // Keys with Control or Alt, and keys that give no printable character, go through to the
        // box. Shortcuts such as copy and paste, and the caret keys, therefore still work.
        if (t.isEmpty() || !t.at(0).isPrint() || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false; // not a character: the box's own keys
        // Any other printable text is dropped, including a typed dot. In a date box the dots only
        // ever come from beforeDigit.
        if (t.size() != 1 || t.at(0) < u'0' || t.at(0) > u'9')
            return true; // discarded
        if (m_date)
            beforeDigit(box);
        return false;
    }

private:
    // Runs before the line edit inserts the typed digit. For example, "12" becomes "12." and
    // "12.03" becomes "12.03.". The caret moves to the end, so the digit lands after the new dot.
    static void beforeDigit(QLineEdit *box)
    {
        const QString s = box->text();
        if ((s.size() == 2 && !s.mid(1).contains(u'.')) ||
            (s.size() == 5 && !s.mid(4).contains(u'.'))) {
            box->setText(s + u'.');
            box->end(false);
        }
    }
    // Runs before the line edit's own Backspace. For example, "12." is cut to "12", and the
    // Backspace then removes the "2", leaving "1". Likewise "12.03." ends as "12.0".
    static void beforeBackspace(QLineEdit *box)
    {
        const QString s = box->text();
        if (s.size() == 3 && s.mid(1).contains(u'.')) {
            box->setText(s.left(2));
            box->end(false);
        } else if (s.size() == 6 && s.mid(4).contains(u'.')) {
            box->setText(s.left(5));
            box->end(false);
        }
    }

    bool m_date;
};

} // namespace

void InstallDateEntry(QLineEdit *box)
{
    // The validator also checks pasted text, which the key filter never sees.
    box->setMaxLength(10);
    // Pasted text too: digits and dots only.
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9.]{0,10}")), box));
    box->installEventFilter(new EntryFilter(box, true));
}

void InstallNumberEntry(QLineEdit *box, int maxLength)
{
    box->setMaxLength(maxLength);
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(maxLength)), box));
    box->installEventFilter(new EntryFilter(box, false));
}

QDate DateOfText(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return QDate();
    // The captures are day, month and year, so they are passed in reverse order. A day or month
    // out of range, such as day 31 of month 2, gives an invalid QDate.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}
