// prnx: the invisible line-output control a printing window places on
// itself (prnx1, prnx2 ...). It is a thin widget over LineOutput, which
// holds the pages, fields and bytes; the widget adds the font kept with
// the placement (keys "fontname", "fontsize", "fontchar").
#pragma once

#include "printing/LineOutput.h"

#include <QMap>
#include <QWidget>

class prnx : public QWidget {
    Q_OBJECT
public:
    explicit prnx(QWidget *parent = nullptr);

    QFont Font() const { return m_out.Font(); }
    void Font(const QFont &fnt) { m_out.Font(fnt); }
    bool OpenPrinter(uint8_t printertip, const QString &wPDocname, bool Condanced = false,
                     bool wide = false)
    {
        return m_out.OpenPrinter(printertip, wPDocname, Condanced, wide);
    }
    void ClosePrinter() { m_out.ClosePrinter(); }
    int16_t SatirSayisi() const { return m_out.SatirSayisi(); }
    int16_t SayfaSayisi() const { return m_out.SayfaSayisi(); }
    int16_t YeniSayfa() { return m_out.YeniSayfa(); }
    void SayfaBitti(bool PageFeed = true) { m_out.SayfaBitti(PageFeed); }
    void Lprint(const QString &ne, int16_t en, bool LineFeed = false, uint8_t algn = 0,
                bool koyu = false, bool italik = false, bool altcizgi = false, bool Ustcizgi = false)
    {
        m_out.Lprint(ne, en, LineFeed, algn, koyu, italik, altcizgi, Ustcizgi);
    }
    void LinePrint(int16_t en, bool koyu = false, bool LineFeed = false)
    {
        m_out.LinePrint(en, koyu, LineFeed);
    }
    void OpenSurekliBasim() { m_out.OpenSurekliBasim(); }
    void CloseSurekliBaski() { m_out.CloseSurekliBaski(); }
    bool SurekliBasim() const { return m_out.SurekliBasim(); }
    void SurekliBasim(bool ne) { m_out.SurekliBasim(ne); }

    // The settings kept with the placement: "fontname" (default "Tahoma"),
    // "fontsize" (points, "." decimals, default "8.25") and "fontchar"
    // (character set, default "162"). A missing key takes its default.
    void ReadProperties(const QMap<QString, QString> &bag);
    QMap<QString, QString> WriteProperties() const;

    const LineOutput &engine() const { return m_out; }

private:
    LineOutput m_out;
    QString m_fontName = QStringLiteral("Tahoma"); // as the placement names it
    int m_charset = 162;
};

