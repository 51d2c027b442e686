// The reflection rules file and the default sets; see the header.
#include "statements/ReflectionRules.h"

#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "platform/Codepage1254.h"
#include "platform/SafeFile.h"

#include <cerrno>

namespace {

// One target with its sources, all carried with the same type.
struct DefaultGroup {
    const char *target;
    std::initializer_list<const char *> sources;
    uint8_t type;
};

// Each source becomes a rule of its own, in order: {"151", {"711", "721", "731"}, 0} gives three
// rules, each with target 151.
std::vector<ReflectionRule> expand(std::initializer_list<DefaultGroup> groups)
{
    std::vector<ReflectionRule> rules;
    for (const DefaultGroup &g : groups)
        for (const char *source : g.sources)
            rules.push_back(MakeReflectionRule(QString::fromLatin1(g.target),
                                               QString::fromLatin1(source), g.type));
    return rules;
}

// The "7A" chart: cost accounts of class 7 through their reflection
// accounts into stock and cost of sales, then the income statement.
std::vector<ReflectionRule> sevenA()
{
    // The order matters because rules are applied in file order: 711 is filled from 710 before 151
    // takes it, and 690 is filled before 692.
    return expand({
        {"711", {"710"}, 0},
        {"721", {"720"}, 0},
        {"731", {"730"}, 0},
        {"741", {"740"}, 0},
        {"751", {"750"}, 0},
        {"761", {"760"}, 0},
        {"771", {"770"}, 0},
        {"781", {"780"}, 0},
        {"151", {"711", "721", "731"}, 0},
        {"152", {"151"}, 0},
        {"621", {"152"}, 0},
        {"622", {"741", "742"}, 0},
        {"630", {"751", "752"}, 0},
        {"631", {"761", "762"}, 0},
        {"632", {"771", "772"}, 0},
        {"660", {"781", "782"}, 0},
        {"371", {"193"}, 0},
        {"690", {"600", "601", "602", "610", "611", "612", "620", "621", "622", "623", "631",
                 "632", "642", "643", "646", "649", "654", "656", "659", "660", "661", "679",
                 "681", "689", "691"},
         0},
        {"692", {"690"}, 0},
        {"590", {"692"}, 2},
        {"591", {"692"}, 1},
    });
}

// The "7B" chart: the class-7 accounts by function into 798, then cost of
// sales and the income statement.
std::vector<ReflectionRule> sevenB()
{
    // The class-7 accounts are gathered into 798 before 798 is carried into 632, and 690 is
    // complete before 692 takes it.
    return expand({
        {"798", {"791", "792", "793", "794", "795", "796", "797"}, 0},
        {"632", {"798"}, 0},
        {"691", {"370"}, 0},
        {"690", {"600", "601", "602", "610", "611", "612", "620", "621", "622", "623", "631",
                 "632", "642", "643", "646", "653", "656", "659", "660", "661", "679", "681",
                 "689", "691"},
         0},
        {"692", {"690"}, 0},
        {"590", {"692"}, 2},
        {"591", {"692"}, 1},
    });
}

// Only lengthens: "7" becomes "7" and two blanks, while a longer code is kept whole so the encoder
// can refuse it.
QString padded(const QString &code)
{
    return code.size() >= kReflectionCodeLength ? code
                                                : code.leftJustified(kReflectionCodeLength, u' ');
}

// A stored code of three characters: true and *out its bytes.
bool encodeCode(const QString &code, QByteArray *out, QString *error)
{
    const QString text = padded(code);
    // After padding, a size above three can only come from a code that was already too long.
    if (text.size() > kReflectionCodeLength) {
        *error = QStringLiteral("Yansıtma kodu üç karakterden uzun: %1\nKodlar ana hesap kodu olmalıdır.")
                     .arg(code.trimmed());
        return false;
    }
    QByteArray bytes;
    if (!cp1254::encode(text, &bytes)) {
        *error = QStringLiteral("Yansıtma kodunda dosyaya yazılamayan karakter var: %1").arg(code);
        return false;
    }
    // Bytes are appended only once both checks pass, so a refused code adds nothing.
    out->append(bytes);
    return true;
}

} // namespace

ReflectionRule MakeReflectionRule(const QString &target, const QString &source, uint8_t type)
{
    return ReflectionRule{padded(target), padded(source), type};
}

// Two blank codes, which isSeparator recognises after trimming.
ReflectionRule ReflectionSeparator() { return MakeReflectionRule(QString(), QString(), 0); }

std::vector<ReflectionRule> DefaultReflectionRules(uint8_t chartKind)
{
    // Only 0 selects the 7A set; every other value selects 7B.
    return chartKind == 0 ? sevenA() : sevenB();
}

std::vector<ReflectionRule> DecodeReflectionRules(const QByteArray &bytes)
{
    std::vector<ReflectionRule> rules;
    // Rounds down: 15 bytes give 2 records and the last byte is ignored.
    const qsizetype count = bytes.size() / kReflectionRecordSize;
    rules.reserve(size_t(count));
    for (qsizetype n = 0; n < count; ++n) {
        const qsizetype at = n * kReflectionRecordSize;
        ReflectionRule r;
        r.target = cp1254::decode(bytes.mid(at, kReflectionCodeLength));
        r.source = cp1254::decode(bytes.mid(at + kReflectionCodeLength, kReflectionCodeLength));
        // The type byte is kept as stored, even above 4.
        r.type = uint8_t(bytes[at + 2 * kReflectionCodeLength]);
        rules.push_back(r);
    }
    return rules;
}

bool EncodeReflectionRules(const std::vector<ReflectionRule> &rules, QByteArray *out,
                           QString *error)
{
    // A local buffer, so out is changed only when every rule encodes.
    QByteArray bytes;
    bytes.reserve(qsizetype(rules.size()) * kReflectionRecordSize);
    for (const ReflectionRule &r : rules) {
        if (!encodeCode(r.target, &bytes, error) || !encodeCode(r.source, &bytes, error))
            return false;
        bytes.append(char(r.type));
    }
    *out = bytes;
    return true;
}

QString ReflectionRulesPath() { return CompanyFilePath(QStringLiteral("yansit.dat")); }

namespace {
// Applies to every later read in the process until it is set back to None.
reflection_testing::ReadFault gReadFault = reflection_testing::ReadFault::None;
} // namespace

void reflection_testing::setReadFault(ReadFault fault) { gReadFault = fault; }

RulesRead ReadReflectionRules(std::vector<ReflectionRule> &rules, QString *error)
{
    using reflection_testing::ReadFault;
    // Cleared first, so an Empty or Failed answer leaves rules empty.
    rules.clear();
    const QString path = ReflectionRulesPath();
    QByteArray bytes;
    WholeFileRead read = readWholeFile(path, &bytes, error);
    if (read == WholeFileRead::Missing)
        return RulesRead::Empty;
    // The fault applies only to a file that was read; a missing file still answers Empty.
    if (read == WholeFileRead::Read && gReadFault != ReadFault::None) {
        // errno is set so that systemError gives the reason for the chosen fault.
        errno = gReadFault == ReadFault::Open ? EACCES : EIO;
        if (error)
            *error = systemError(path);
        read = WholeFileRead::Failed;
    }
    if (read == WholeFileRead::Failed)
        return RulesRead::Failed;
    rules = DecodeReflectionRules(bytes);
    // A file shorter than one record decodes to no rules and counts as Empty.
    return rules.empty() ? RulesRead::Empty : RulesRead::Read;
}

bool WriteReflectionRules(const std::vector<ReflectionRule> &rules, QString *error)
{
    QByteArray bytes;
    if (!EncodeReflectionRules(rules, &bytes, error))
        return false;
    // The encoder's own message is kept when encoding fails; this message is used only when the
    // write itself fails.
    if (!writeWholeFile(ReflectionRulesPath(), bytes)) {
        *error = QStringLiteral("Yansıtma Ayarları Kaydedilemedi.\n%1\nŞirket klasörüne yazılamıyor.")
                     .arg(ReflectionRulesPath());
        return false;
    }
    return true;
}

QString ReflectionRulesReadMessage()
{
    return QStringLiteral("Yansıtma Ayarları Okunamadı.\n%1").arg(ReflectionRulesPath());
}
