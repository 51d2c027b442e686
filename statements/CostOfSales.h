// The cost-of-sales statement: its twenty lines, each two amounts, a text
// and whether it is a heading or total line. The window fills the layout
// for its outputs; which accounts feed which line is not settled yet, so
// every amount stays 0 and no output is made.
#pragma once

#include "platform/Currency.h"

#include <QString>

#include <array>
#include <cstdint>

struct CostOfSalesLine {
    Currency amount1;
    Currency amount2;
    QString text;
    uint8_t heading = 0; // 1 a heading or total line, 0 a detail line
};

inline constexpr int kCostOfSalesLines = 20;
using CostOfSalesLayout = std::array<CostOfSalesLine, kCostOfSalesLines>;

// The twenty lines with their texts and heading flags, amounts 0.
CostOfSalesLayout ComputeCostOfSales();
