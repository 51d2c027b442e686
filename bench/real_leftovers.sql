-- Leaves REALs in the lines of a generated company as another program's
-- arithmetic leaves them: old-lira kuruş left over as parts of a
-- ten-thousandth. Run it with the sqlite3 shell on a COPY of the company
-- file (it changes the file in place):
--
--     sqlite3 copy/zidurara-bench/A5000V100000L1000000/lomb.dat < bench/real_leftovers.sql
--
-- The generator writes ten lines a voucher (at the sizes of bench/README.md),
-- line k by sira, debit and credit in turn from a debit line: lines 1, 3, 5,
-- 7 and 9 debit. Every fifth voucher (fisno % 5 = 0) has half a
-- ten-thousandth added to lines 1 and 2 and taken off lines 3 and 4; every
-- tenth voucher beside them (fisno % 10 = 3) a quarter added to line 5 and
-- taken off line 7, both debit. About one line in ten becomes a REAL such as
-- 1234500.5. Each voucher's sides, so its header, and the books' debit and
-- credit totals stay as they were; the codes' sums and balances move by
-- halves and quarters. A voucher is left alone when a line that would lose
-- a part holds less than one ten-thousandth. The monthly totals
-- (hestoplam) are not touched.
--
-- A whole REAL (1234500.0) cannot be left this way: the column's INTEGER
-- affinity stores it as an INTEGER again.
--
-- The last lines printed: the lines holding a REAL, the lines, the books'
-- debit less credit (0), and the vouchers whose lines' sums differ from
-- their header (0).
BEGIN;

CREATE TEMP TABLE halves AS
    SELECT fisno FROM fistra
    WHERE fisno % 5 = 0 AND sira IN (3, 4)
    GROUP BY fisno HAVING count(*) = 2 AND min(tutar) >= 1;
CREATE TEMP TABLE quarters AS
    SELECT fisno FROM fistra
    WHERE fisno % 10 = 3 AND sira IN (5, 7)
    GROUP BY fisno HAVING count(*) = 2 AND min(tutar) >= 1 AND max(ba) = 0;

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
