// The fixture of the declaration tests: an open company in the test's
// folders, the declaration windows registered, and the rows of beyanpar
// read back as text.
#pragma once

#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "declarations/DeclarationWindows.h"
#include "shell/ShellFixture.h"
#include "shell/WindowRegistry.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

class DeclarationTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        gCompanyCode = QStringLiteral("TEST");
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
        RegisterDeclarationWindows();
    }
    void TearDown() override
    {
        resetWindowRegistry();
        ShellTest::TearDown();
    }

    // Every row of beyanpar by key: "kod|dzn|vdkod|vdack|tcno|vdno|soyad|
    // ad|tcsic|eposta|telalan|telno".
    static QStringList rows()
    {
        QStringList out;
        QueryDefHandle q;
        RecordsetHandle rs;
        if (!TryCreateQueryDef(q, gDatabase,
                               QStringLiteral("SELECT * FROM beyanpar ORDER BY kod"))
            || !TryOpenQueryRecordset(q, rs))
            return {QStringLiteral("(unreadable)")};
        const QStringList fields = {QStringLiteral("kod"),     QStringLiteral("dzn"),
                                    QStringLiteral("vdkod"),   QStringLiteral("vdack"),
                                    QStringLiteral("tcno"),    QStringLiteral("vdno"),
                                    QStringLiteral("soyad"),   QStringLiteral("ad"),
                                    QStringLiteral("tcsic"),   QStringLiteral("eposta"),
                                    QStringLiteral("telalan"), QStringLiteral("telno")};
        while (!IsEof(rs)) {
            QStringList v;
            for (const QString &f : fields) {
                const FieldValue value = ReadField(rs, f);
                v.append(value.isNull() ? QStringLiteral("(null)") : value.toText());
            }
            out.append(v.join(u'|'));
            if (!TryMoveNext(rs))
                break;
        }
        return out;
    }

    // Replaces the text of an input box by typing it key by key.
    static void retype(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // The e-declaration folder of a new row "A".
    QString defaultFolder() const { return homeDir() + QStringLiteral("ebyn/"); }
};
