-- The statements' main-account sums up to a date, as plain SQL for the
-- sqlite3 shell: debit and credit per account code and group of voucher
-- types (opening 0, period 1 to 3, reflection 4) in one pass; the
-- reflection benchmark's LoadMainAccountSums is set beside it.
--
--   sqlite3 /work/bench-<name>/zidurara-bench/A5000V100000L1000000/lomb.dat < bench/main_account_sums.sql | tail -1
.timer on
SELECT t.kod AS kod,
       CASE WHEN g.fistip = 0 THEN 0 WHEN g.fistip < 4 THEN 1 ELSE 2 END AS grp,
       SUM(CASE WHEN t.ba = 0 THEN t.tutar ELSE 0 END) AS btop,
       SUM(CASE WHEN t.ba = 0 THEN 0 ELSE t.tutar END) AS atop
FROM fisgen g CROSS JOIN fistra t ON t.fisno = g.fisno
WHERE g.fistip >= 0 AND g.fistip <= 4 AND g.tarih <= '2003-12-31'
  AND t.kod >= '100' AND t.kod <= '799zzzzzzzzzz'
GROUP BY t.kod, grp ORDER BY t.kod, grp;
