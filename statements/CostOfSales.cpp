// The cost-of-sales layout; see the header.
#include "statements/CostOfSales.h"

namespace {

struct LineText {
    const char16_t *text;
    uint8_t heading;
};

// The texts keep their leading blanks: one before the lettered lines, two
// before the numbered ones.
const LineText kLines[kCostOfSalesLines] = {
    {u"ÜRETİM MALİYETİ", 1},
    {u" A-DİREKT İLK MADDE ve MALZEME GİDERLERİ", 0},
    {u" B-DİREKT İŞÇİLİK GİDERLERİ", 0},
    {u" C-GENEL ÜRETİM GİDERLERİ", 0},
    {u" D-YARI MAMUL KULLANIMI", 0},
    {u"  1-Dönem Başı Stok (+)", 0},
    {u"  2-Dönem Sonu Stok (-)", 0},
    {u"ÜRETİLEN MAMUL MALİYETİ", 1},
    {u" E-MAMUL STOKLARINDA DEĞİŞİM", 0},
    {u"  1-Dönem Başı Stok (+)", 0},
    {u"  2-Dönem Sonu Stok (-)", 0},
    {u"  3-İç Tüketim (-)", 0},
    {u"I-SATILAN MAMUL MALİYETİ", 1},
    {u"TİCARİ FAALİYET", 1},
    {u" A-Dönem Başı Ticari Mallar (+)", 0},
    {u" B-Dönem İçi Ticari Alışlar (-)", 0},
    {u" C-Dönem Sonu Ticari Mallar", 0},
    {u"II-SATILAN TİCARİ MALLAR MALİYETİ", 1},
    {u"III-SATILAN HİZMET MALİYETİ", 1},
    {u"SATIŞLARIN MALİYETİ", 1},
};

} // namespace

CostOfSalesLayout ComputeCostOfSales()
{
    CostOfSalesLayout layout;
    for (int i = 0; i < kCostOfSalesLines; ++i) {
        // Copies the kCostOfSalesLines table entries in order, so layout index i always holds the
        // text and heading flag of kLines[i]; the two amounts keep their default value, which the
        // header gives as 0.
        layout[size_t(i)].text = QString::fromUtf16(kLines[i].text);
        layout[size_t(i)].heading = kLines[i].heading;
    }
    return layout;
}
