-- Debit, credit and quantity per account over every line, as plain SQL
-- for the sqlite3 shell: the grouped sum the closing run starts with.
--
--   sqlite3 $ZIDURARA_BENCH_DIR/zidurara-bench/A5000V100000L1000000/lomb.dat < bench/closing_sum.sql | tail -1
--
-- NOT INDEXED keeps the planner off the kod index: walked by that index,
-- the table is read out of order and the sum is five times slower than
-- one scan in stored order followed by a sort of the groups.
.timer on
SELECT kod, SUM(CASE WHEN ba = 0 THEN tutar ELSE 0 END) AS b,
       SUM(CASE WHEN ba = 0 THEN 0 ELSE tutar END) AS a
FROM fistra NOT INDEXED GROUP BY kod ORDER BY kod;
