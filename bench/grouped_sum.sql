-- Debit and credit per account up to a date, as plain SQL for the sqlite3
-- shell; the grouped-sum benchmark runs the same text with the date bound.
--
--   sqlite3 /tmp/zidurara-bench/A5000V100000L1000000/lomb.dat < bench/grouped_sum.sql | tail -1
--
-- CROSS JOIN keeps fisgen outside: the vouchers up to the date are found
-- by one scan of the headers and their lines through the fisno index.
-- Left to itself the planner walks fistra in kod order (for the GROUP BY)
-- and looks up every line's voucher, which is about fifteen times slower.
.timer on
SELECT t.kod AS kod, t.ba AS ba, SUM(t.tutar) AS tutar
FROM fisgen g CROSS JOIN fistra t ON t.fisno = g.fisno
WHERE g.tarih <= '2003-09-30'
GROUP BY t.kod, t.ba ORDER BY t.kod, t.ba;
