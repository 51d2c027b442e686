// The colour record and its file renk.dat; the layout is in the header.
#include "shell/ColorScheme.h"

#include "core/ProgramState.h"
#include "shell/ShellState.h"

#include <QtEndian>

namespace {

using Member = uint32_t ColorScheme::*;

// The position in this table is the record position: colour i lives at byte 4 × i. It must follow
// the header's offset table, because both encoding and decoding go through at().
constexpr Member kMembers[kColorSchemeCount] = {
    &ColorScheme::GridHeaderBack,        &ColorScheme::GridHeaderFore,
    &ColorScheme::GridBack,              &ColorScheme::GridFore,
    &ColorScheme::GridRowBack,           &ColorScheme::GridZebraBack,
    &ColorScheme::GridZebraFore,         &ColorScheme::GridSelectedFore,
    &ColorScheme::GridSelectedBack,      &ColorScheme::GridActiveFore,
    &ColorScheme::GridActiveBack,        &ColorScheme::PopupGridHeaderBack,
    &ColorScheme::PopupGridHeaderFore,   &ColorScheme::PopupGridBack,
    &ColorScheme::PopupGridFore,         &ColorScheme::PopupGridRowBack,
    &ColorScheme::PopupGridZebraBack,    &ColorScheme::PopupGridZebraFore,
    &ColorScheme::PopupGridSelectedFore, &ColorScheme::PopupGridSelectedBack,
    &ColorScheme::PopupGridActiveFore,   &ColorScheme::PopupGridActiveBack,
    &ColorScheme::WarningFore,           &ColorScheme::FormLabelFore,
    &ColorScheme::Label2Fore,            &ColorScheme::TextFore,
    &ColorScheme::Text2Fore,             &ColorScheme::FrameBorder,
    &ColorScheme::PopupBack,             &ColorScheme::PopupTextFore,
    &ColorScheme::PopupLabelFore,        &ColorScheme::QueryBack,
    &ColorScheme::QueryTextFore,         &ColorScheme::QueryLabelFore,
    &ColorScheme::QueryHeaderBack,       &ColorScheme::QueryHeaderFore,
    &ColorScheme::QueryTextBack,         &ColorScheme::TextBack,
    &ColorScheme::PopupTextBack,         &ColorScheme::Text2Back,
    &ColorScheme::FormBack,              &ColorScheme::WarningBack,
};

// These are in record order, the same as kMembers, but listPosition is the place in the view list.
// For example, FormBack is record 40 but list entry 0.
const ColorElement kElements[kColorSchemeCount] = {
    {u"GridHeaderBack", 7, u"Grid Başlık "},
    {u"GridHeaderFore", 8, u"Grid Başlık Text"},
    {u"GridBack", 35, u"Grid Arka Plan  Rengi"},
    {u"GridFore", 10, u"Grid Text"},
    {u"GridRowBack", 9, u"Grid"},
    {u"GridZebraBack", 11, u"Grid Zebra"},
    {u"GridZebraFore", 12, u"Grid Zebra Text"},
    {u"GridSelectedFore", 14, u"Grid Seçili Text"},
    {u"GridSelectedBack", 13, u"Grid Seçili"},
    {u"GridActiveFore", 16, u"Grid Aktif Text"},
    {u"GridActiveBack", 15, u"Grid Aktif"},
    {u"PopupGridHeaderBack", 25, u"Pencere Grid Başlık "},
    {u"PopupGridHeaderFore", 26, u"Pencere Grid Başlık Text"},
    {u"PopupGridBack", 36, u"Pencere Grid Arka Plan"},
    {u"PopupGridFore", 28, u"Pencere Grid Text"},
    {u"PopupGridRowBack", 27, u"Pencere Grid"},
    {u"PopupGridZebraBack", 29, u"Pencere Grid Zebra"},
    {u"PopupGridZebraFore", 30, u"Pencere Grid Zebra Text"},
    {u"PopupGridSelectedFore", 32, u"Pencere Grid Seçili Text"},
    {u"PopupGridSelectedBack", 31, u"Pencere Grid Seçili"},
    {u"PopupGridActiveFore", 34, u"Pencere Grid Aktif Text"},
    {u"PopupGridActiveBack", 33, u"Pencere Grid Aktif"},
    {u"WarningFore", 1, u"uyari "},
    {u"FormLabelFore", 2, u"Label "},
    {u"Label2Fore", 3, u"label2"},
    {u"TextFore", 4, u"Text"},
    {u"Text2Fore", 5, u"Text2"},
    {u"FrameBorder", 6, u"Çerçeve"},
    {u"PopupBack", 22, u"Pencere Arka Plan Rengi"},
    {u"PopupTextFore", 24, u"Pencere Text"},
    {u"PopupLabelFore", 23, u"Pencere Label"},
    {u"QueryBack", 17, u"Sorgu Rengi"},
    {u"QueryTextFore", 20, u"Sorgu Text"},
    {u"QueryLabelFore", 21, u"Sorgu Label"},
    {u"QueryHeaderBack", 18, u"Sorgu Başlık"},
    {u"QueryHeaderFore", 19, u"Sorgu Başlık Text"},
    {u"QueryTextBack", 38, u"Sorgu Text Arka Plan"},
    {u"TextBack", 37, u"Text Arka Plan"},
    {u"PopupTextBack", 39, u"Pencere Text Arka Plan"},
    {u"Text2Back", 40, u"Text2 Arka Plan"},
    {u"FormBack", 0, u"Form Arka Plan Rengi"},
    {u"WarningBack", 41, u"Uyarı Arka Plan"},
};

} // namespace

// There is no range check: i must be 0..41.
uint32_t &ColorScheme::at(int i) { return this->*kMembers[i]; }
uint32_t ColorScheme::at(int i) const { return this->*kMembers[i]; }

const ColorElement &colorElement(int recordIndex) { return kElements[recordIndex]; }

// Little-endian on every host. 42 colours × 4 bytes fill the 168 bytes exactly.
QByteArray encodeColorScheme(const ColorScheme &scheme)
{
    QByteArray bytes(kColorSchemeSize, '\0');
    for (int i = 0; i < kColorSchemeCount; ++i)
        qToLittleEndian<uint32_t>(scheme.at(i), bytes.data() + 4 * i);
    return bytes;
}

// Bytes past the first 168 are ignored. A short input returns before any write, so *scheme keeps
// its values.
bool decodeColorScheme(const QByteArray &bytes, ColorScheme *scheme)
{
    if (bytes.size() < kColorSchemeSize)
        return false;
    for (int i = 0; i < kColorSchemeCount; ++i)
        scheme->at(i) = qFromLittleEndian<uint32_t>(bytes.constData() + 4 * i);
    return true;
}

WholeFileRead readColorRecord(const QString &path, ColorScheme *scheme)
{
    QByteArray bytes;
    const WholeFileRead read = readWholeFile(path, &bytes);
    if (read != WholeFileRead::Read)
        return read;
    // An empty file counts as no file, so it may be written over. A non-empty file shorter than a
    // record is Failed instead.
    if (bytes.isEmpty())
        return WholeFileRead::Missing;
    return decodeColorScheme(bytes, scheme) ? WholeFileRead::Read : WholeFileRead::Failed;
}

bool readColorSchemeFile(const QString &path, ColorScheme *scheme)
{
    return readColorRecord(path, scheme) == WholeFileRead::Read;
}

bool writeColorSchemeFile(const QString &path, const ColorScheme &scheme)
{
    const QByteArray bytes = encodeColorScheme(scheme);
    return writeWholeFile(path, bytes);
}

bool LoadColorScheme()
{
    // Missing and Failed both give false here. Unlike LoadThemeColors, this does not update
    // gFormBackColor.
    return readColorSchemeFile(gProgramPath + gThemeFolder + QStringLiteral("renk.dat"), &gColors);
}

WholeFileRead LoadThemeColors(const QString &folder)
{
    const WholeFileRead read = readColorRecord(folder + QStringLiteral("renk.dat"), &gColors);
    // gFormBackColor follows the new record only when it was read. Otherwise both keep their old
    // values.
    if (read == WholeFileRead::Read)
        gFormBackColor = gColors.FormBack;
    return read;
}
