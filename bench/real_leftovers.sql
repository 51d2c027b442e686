-- Leaves REALs in the lines of a generated company as another program's
-- arithmetic leaves them: old-lira kuruş left over as parts of a
-- ten-thousandth. Run it with the sqlite3 shell on a COPY of the company
-- file (it changes the file in place):
--
--     sqlite3 copy/zidurara-bench/A5000V100000L1000000/lomb.dat < bench/real_leftovers.sql
--
-- The generator writes ten lines a voucher (at the sizes of bench/README.md),
-- line k by sira, debit and credit in turn from a debit line: lines 1, 3, 5,
-- 7 and 9 debit. In every fifth voucher (fisno % 5 = 0) lines 3 and 4 take
-- the codes of lines 1 and 2, and half a ten-thousandth is added to lines 1
-- and 2 and taken off lines 3 and 4; in every tenth voucher beside them
-- (fisno % 10 = 3) line 7 takes the code of line 5, and a quarter is added
-- to line 5 and taken off line 7. About one line in ten becomes a REAL such
-- as 1234500.5. What is added and taken off lies on one code and side of
-- one voucher, so each voucher's sides (and its header), each code's debit
-- and credit sums and the books' totals are whole amounts as before, the
-- database adding them up as REALs. The codes' sums move by the amounts of
-- the lines that changed code. A voucher is left alone when a line that
-- would lose a part holds less than one ten-thousandth. The monthly totals
-- (hestoplam) are not touched.
--
-- The whole sums per code keep the books closable by programs that add up
-- the books' totals from each code's rounded sums (the closing refuses
-- books whose debit and credit totals differ). A whole REAL (1234500.0)
-- cannot be left this way: the column's INTEGER affinity stores it as an
-- INTEGER again.
--
-- The last lines printed: the lines holding a REAL, the lines, the books'
-- debit less credit (0), the vouchers whose lines' sums differ from their
-- header (0) and the codes whose debit or credit sum is not whole (0).
BEGIN;

-- The vouchers whose lines are as the generator wrote them.
CREATE TEMP TABLE halves AS
    SELECT fisno FROM fistra
    WHERE fisno % 5 = 0 AND sira IN (1, 2, 3, 4)
    GROUP BY fisno
    HAVING count(*) = 4 AND sum(coalesce(ba, 0) = 1 - sira % 2) = 4
       AND min(CASE WHEN sira IN (3, 4) THEN tutar END) >= 1;
CREATE TEMP TABLE quarters AS
    SELECT fisno FROM fistra
    WHERE fisno % 10 = 3 AND sira IN (5, 7)
    GROUP BY fisno
    HAVING count(*) = 2 AND max(coalesce(ba, 0)) = 0 AND min(tutar) >= 1;

UPDATE fistra SET kod = (SELECT f.kod FROM fistra f
                         WHERE f.fisno = fistra.fisno AND f.sira = fistra.sira - 2)
    WHERE sira IN (3, 4) AND fisno IN (SELECT fisno FROM halves);
UPDATE fistra SET kod = (SELECT f.kod FROM fistra f WHERE f.fisno = fistra.fisno AND f.sira = 5)
    WHERE sira = 7 AND fisno IN (SELECT fisno FROM quarters);

UPDATE fistra SET tutar = tutar + 0.5
    WHERE sira IN (1, 2) AND fisno IN (SELECT fisno FROM halves);
UPDATE fistra SET tutar = tutar - 0.5
    WHERE sira IN (3, 4) AND fisno IN (SELECT fisno FROM halves);
UPDATE fistra SET tutar = tutar + 0.25
    WHERE sira = 5 AND fisno IN (SELECT fisno FROM quarters);
UPDATE fistra SET tutar = tutar - 0.25
    WHERE sira = 7 AND fisno IN (SELECT fisno FROM quarters);

COMMIT;

SELECT 'real lines', count(*) FROM fistra WHERE typeof(tutar) = 'real';
SELECT 'lines', count(*) FROM fistra;
SELECT 'books debit less credit',
       sum(CASE WHEN coalesce(ba, 0) = 0 THEN tutar ELSE -tutar END) FROM fistra;
SELECT 'vouchers unlike their header', count(*)
    FROM fisgen g
    JOIN (SELECT fisno,
                 sum(CASE WHEN coalesce(ba, 0) = 0 THEN tutar ELSE 0 END) AS b,
                 sum(CASE WHEN coalesce(ba, 0) = 0 THEN 0 ELSE tutar END) AS a
          FROM fistra GROUP BY fisno) s ON s.fisno = g.fisno
    WHERE s.b != g.borc OR s.a != g.alacak;
SELECT 'codes of a sum not whole', count(*)
    FROM (SELECT sum(CASE WHEN coalesce(ba, 0) = 0 THEN tutar ELSE 0 END) AS b,
                 sum(CASE WHEN coalesce(ba, 0) = 0 THEN 0 ELSE tutar END) AS a
          FROM fistra GROUP BY kod)
    WHERE b != round(b) OR a != round(a);
