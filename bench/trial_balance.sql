-- The sums of the trial balance of a whole year as plain SQL for the
-- sqlite3 shell: debit and credit amounts and quantities per account,
-- side and whether the voucher lies in the period, in one grouped pass
-- over the lines up to the end date; the same text the trial balance
-- runs with its dates and code range bound.
--
--   sqlite3 /tmp/zidurara-bench/A5000V100000L1000000/lomb.dat < bench/trial_balance.sql | tail -1
.timer on
SELECT t.kod AS kod, t.ba AS ba, g.tarih >= '2003-01-01' AS donem,
  SUM(t.tutar) AS tutar, TOTAL(t.mik) AS mik
FROM fisgen g CROSS JOIN fistra t ON t.fisno = g.fisno
WHERE g.tarih <= '2003-12-31' AND t.kod >= '' AND t.kod <= '999-99-999' AND t.ba IN (0, 1)
GROUP BY t.kod, t.ba, donem;
