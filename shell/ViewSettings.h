// The view settings: the per-computer view-settings file of a
// company, section "gorunum", and the grid fonts of the user settings
// "tarvena" / "quick". This is the one place that knows their keys,
// defaults and the way colours and sizes are written; the main window
// applies what it reads (anamenu::LoadViewSettings) and the view-settings
// window writes it back.
//
// View-settings file: gDataPath + gCompanyCode + "/" + gComputerName +
// ".dat", an INI file of the program's profile engine:
//
//   key             default                      written as
//   backcolor       &H00ECFAE4&                  decimal text of the colour
//   backresimvarmi  1                            "1" or "0"
//   backresim       gProgramPath image/Quick.jpg full path, only while on
//   formbackcolor   &H8000000F                   decimal text of the colour
//   imagepath       image/soft/                  "image/" theme "/", or "image/"
//   imagekullan     1                            "1" or "0"
//   labelback       &H00C0FFFF&                  decimal text of the colour
//   labelfore       &H00000080&                  decimal text of the colour
//   labelfont       Tahoma                       font name
//   labelfontsize   10                           decimal text, "." decimals
//
// Colours are written as signed 32-bit decimal text (&H8000000F is
// -2147483633) and read from decimal text or from a hexadecimal literal
// "&H..." with an optional closing "&". Stored folder and file values are
// read with "\" or "/" as separator.
#pragma once

#include "platform/IniProfile.h"

#include <QFont>
#include <QString>

#include <cstdint>

struct ViewSettings {
    uint32_t backColor = 0x00ECFAE4;   // desktop colour
    bool backPictureOn = true;         // desktop picture on
    QString backPicture;               // desktop picture file (full path)
    uint32_t formBackColor = 0x8000000F;
    QString themeFolder = QStringLiteral("image/soft/"); // relative to gProgramPath
    bool themePictures = true;
    uint32_t labelBack = 0x00C0FFFF;   // desktop shortcut labels
    uint32_t labelFore = 0x00000080;
    QString labelFont = QStringLiteral("Tahoma");
    double labelFontSize = 10;
};

// The view-settings file of this computer for the open company: the
// company folder's <computer name>.dat, whatever its case (CompanyFilePath).
QString ViewSettingsFile();

// The settings of the file, each missing or unreadable key giving its
// default (the desktop picture's default is gProgramPath +
// "image/Quick.jpg").
ViewSettings ReadViewSettings();
// The same from the file read whole (a window that writes them back must
// know it could read them: core/UnreadSettings.h).
ViewSettings ReadViewSettings(const ini::Document &file);

// Writes every key of settings into the file ("backresim" only while the
// picture is on). False when a key could not be written.
bool WriteViewSettings(const ViewSettings &settings);

// A colour value of a settings file: decimal text or "&H..." literal.
// False, *value untouched, when text holds neither.
bool ParseColorValue(const QString &text, uint32_t *value);
// The text a colour is written as: signed 32-bit decimal.
QString ColorValueText(uint32_t value);

// A folder value as the program keeps it: "\" turned into "/", and "/"
// appended when it does not end in one (the empty text becomes "/").
QString FolderValue(const QString &text);

// The grid fonts of the user settings "tarvena" / "quick". readOnlyGrid
// gives the defaults of the read-only report grid.
struct GridFonts {
    QString headerName;
    double headerSize = 10;
    bool headerBold = true;
    QString detailName;
    double detailSize = 10;
    bool detailBold = true;
};
GridFonts ReadGridFonts(bool readOnlyGrid = false);

// The font family that stands for a Windows font name
// (platform/Fonts.h), and a font of it.
QString FontFamilyFor(const QString &windowsName);
QFont FontFor(const QString &windowsName, double pointSize, bool bold = false);
