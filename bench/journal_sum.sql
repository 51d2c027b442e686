-- The debit and credit sums of every voucher number, as the journal check
-- makes them, for the sqlite3 shell (the last line is the shell's timer):
--
--   sqlite3 /tmp/zidurara-bench/A5000V100000L1000000/lomb.dat < bench/journal_sum.sql | tail -1
.timer on
SELECT fisno, SUM(CASE WHEN ba = 0 THEN tutar ELSE 0 END), SUM(CASE WHEN ba = 0 THEN 0 ELSE tutar END)
FROM fistra GROUP BY fisno ORDER BY fisno;
