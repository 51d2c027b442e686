// The messages of a read that may run again: kept while it runs, the
// kept ones shown once in order, the dropped ones never, questions asked
// at once.
#include "core/HeldMessages.h"

#include "support/ZTest.h"

using namespace Qt::StringLiterals;

class HeldMessagesTest : public ZTest {};

TEST_F(HeldMessagesTest, KeptMessagesComeOnceInOrderAndDroppedOnesNever)
{
    {
        HeldMessages held;
        EXPECT_EQ(MsgBox(u"discarded attempt"_s, vbExclamation | vbOKOnly), vbOK);
        held.drop();
        EXPECT_EQ(MsgBox(u"first"_s, vbExclamation | vbOKOnly, u"Tarvena"_s), vbOK);
        EXPECT_EQ(MsgBox(u"second"_s, vbInformation | vbOKOnly), vbOK);
        EXPECT_TRUE(dialogs.texts().isEmpty());
        held.show();
        EXPECT_EQ(dialogs.texts(), (QStringList{u"first"_s, u"second"_s}));
        // After show the boxes come at once again.
        MsgBox(u"third"_s);
        EXPECT_EQ(dialogs.texts().size(), 3);
    }
    EXPECT_EQ(dialogs.texts(), (QStringList{u"first"_s, u"second"_s, u"third"_s}));
}

TEST_F(HeldMessagesTest, QuestionsAreAskedAtOnceAndTheDestructorShowsWhatIsKept)
{
    dialogs.answer(vbNo);
    {
        HeldMessages held;
        MsgBox(u"kept"_s, vbExclamation | vbOKOnly);
        EXPECT_EQ(MsgBox(u"question"_s, vbQuestion | vbYesNo), vbNo);
        EXPECT_EQ(dialogs.texts(), QStringList{u"question"_s});
    }
    EXPECT_EQ(dialogs.texts(), (QStringList{u"question"_s, u"kept"_s}));
}
