-- The engine's functions on the PostgreSQL server: the same names and results as the
-- functions the embedded engine registers on SQLite (src/platform/erpdb/sql/sql_functions.cpp,
-- oracle_format.cpp, column_limits.cpp), so that one translation of the ERP's Oracle SQL runs on
-- both. Oracle NUMBER is numeric, DATE is timestamp without time zone (whole seconds), texts are
-- text; Oracle has no empty text, so '' arrives as NULL and never leaves as a result.
--
-- Errors carry the Oracle code and words the embedded engine uses, with SQLSTATE P0001; the
-- driver turns them back into the same error.
--
-- Needs a server built with ICU (collation "und-x-icu"): UPPER, LOWER and INITCAP map the whole
-- of Unicode as the embedded engine does, whatever locale the database was created with.
--
-- Runs again over itself: every statement replaces or skips what is there.

CREATE SCHEMA IF NOT EXISTS erpdb;

-- Server-wide settings of the engine; 'pinned_clock' (YYYY-MM-DD HH24:MI:SS) makes SYSDATE of
-- every session that moment (tests, demos); 'time_zone' is the zone SYSDATE reads the clock in.
CREATE TABLE IF NOT EXISTS erpdb.setting (
    name text PRIMARY KEY,
    value text
);

-- ===== helpers =================================================================================

-- Raises an engine error: message 'ORA-nnnnn: words'.
CREATE OR REPLACE FUNCTION erpdb._raise(message text)
RETURNS void LANGUAGE plpgsql VOLATILE PARALLEL SAFE AS $$
BEGIN
    RAISE EXCEPTION USING MESSAGE = message, ERRCODE = 'P0001';
END
$$;

-- Blanks around a text as the embedded engine trims them: ASCII controls 9-13, U+0085 and every
-- Unicode space and line or paragraph separator.
CREATE OR REPLACE FUNCTION erpdb._trim_blanks(s text)
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT btrim(s, E' \t\n\u000B\f\r\u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F\u3000')
$$;

-- The value the embedded engine works with when it writes a number: the nearest double, seen as
-- its 15 significant digits.
CREATE OR REPLACE FUNCTION erpdb._fifteen_digits(v numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN v IS NULL OR v = 0 THEN v
        WHEN abs(v) BETWEEN 1e-300 AND 1e300 THEN v::float8::numeric
        -- Beyond a double's comfortable range: the same 15 digits, decimal all the way.
        ELSE round(v, 14 - floor(log(10, abs(v)))::int)
    END
$$;

-- A number without a model: up to 15 significant digits, no trailing zeros, no zero before the
-- decimal point (".5").
CREATE OR REPLACE FUNCTION erpdb._number_text(v numeric)
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN v IS NULL THEN NULL
        WHEN v = 'Infinity' THEN '~'
        WHEN v = '-Infinity' OR v = 'NaN' THEN '-~'
        -- Codes and keys: their digits.
        WHEN v = trunc(v) AND abs(v) < 1e15 THEN trunc(v)::text
        ELSE CASE WHEN v < 0 THEN '-' ELSE '' END
             || CASE WHEN erpdb._fifteen_digits(abs(v)) < 1
                     THEN substr(trim_scale(erpdb._fifteen_digits(abs(v)))::text, 2)
                     ELSE trim_scale(erpdb._fifteen_digits(abs(v)))::text END
    END
$$;

-- "NLS_NUMERIC_CHARACTERS=,." (TO_CHAR's and TO_NUMBER's third argument) as its two characters,
-- decimal mark then group separator; NULL when malformed.
CREATE OR REPLACE FUNCTION erpdb._nls_numeric(nls text)
RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    s text := erpdb._trim_blanks(nls);
    eq int := strpos(s, '=');
    v text;
BEGIN
    IF eq = 0 OR upper(erpdb._trim_blanks(left(s, eq - 1)) COLLATE "und-x-icu") <> 'NLS_NUMERIC_CHARACTERS' THEN
        RETURN NULL;
    END IF;
    v := erpdb._trim_blanks(substr(s, eq + 1));
    IF length(v) >= 2 AND left(v, 1) = '''' AND right(v, 1) = '''' THEN
        v := substr(v, 2, length(v) - 2);
    END IF;
    IF length(v) <> 2 OR left(v, 1) = right(v, 1) THEN
        RETURN NULL;
    END IF;
    RETURN v;
END
$$;

-- A text read as a number the way the embedded engine reads one (a double): sign, digits, one
-- point, exponent; NULL when it is no number or beyond a double's range.
CREATE OR REPLACE FUNCTION erpdb._parse_number(s text)
RETURNS numeric LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    m text[];
    mantissa text;
    exponent numeric;
    whole text;
    fraction text;
    magnitude numeric;  -- the power of ten of the first significant digit
    v numeric;
BEGIN
    m := regexp_match(s, '^([+-]?)([0-9]*)\.?([0-9]*)(?:[eE]([+-]?[0-9]+))?$');
    IF m IS NULL OR (m[2] = '' AND m[3] = '') THEN
        RETURN NULL;
    END IF;
    whole := ltrim(m[2], '0');
    fraction := m[3];
    exponent := coalesce(m[4]::numeric, 0);
    IF whole <> '' THEN
        magnitude := length(whole) - 1 + exponent;
    ELSIF rtrim(fraction, '0') <> '' THEN
        magnitude := exponent - (length(fraction) - length(ltrim(fraction, '0'))) - 1;
    ELSE
        RETURN 0;
    END IF;
    -- Past a double's largest value, or so small that a double holds only zero: no number.
    IF magnitude > 308 OR magnitude < -325 THEN
        RETURN NULL;
    END IF;
    mantissa := m[1] || coalesce(nullif(m[2], ''), '0') || '.' || coalesce(nullif(fraction, ''), '0');
    IF abs(exponent) <= 1000 THEN
        v := trim_scale((mantissa || 'e' || exponent)::numeric);
    ELSE
        -- Hundreds of digits offsetting the exponent: no longer exact to the last one.
        v := trim_scale(mantissa::numeric * power(10::numeric, exponent));
    END IF;
    IF abs(v) >= 1.797693134862315807937e308 OR abs(v) <= 2.4703282292062327209e-324 THEN
        RETURN NULL;
    END IF;
    RETURN v;
END
$$;

-- A date as the engine's day count: days since 30 December 1899, the time of day as the fraction
-- (before day 0 the time still counts forwards from midnight).
CREATE OR REPLACE FUNCTION erpdb._day_count(d timestamp)
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN days >= 0 THEN days + fraction ELSE days - fraction END
    FROM (SELECT (d::date - date '1899-12-30')::numeric AS days,
                 trim_scale(extract(epoch FROM d::time) / 86400) AS fraction) x
$$;

-- ===== numbers =================================================================================

-- Oracle's implicit conversion to a number: a text must be a number (ORA-01722).
CREATE OR REPLACE FUNCTION erpdb.erpdb_num(v text)
RETURNS numeric LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    r numeric;
BEGIN
    IF v = '' THEN
        RETURN NULL;
    END IF;
    -- Most texts are plain digits with maybe a point: no double's limit is near.
    IF length(v) <= 300 AND v ~ '^[+-]?[0-9]+(\.[0-9]*)?$' THEN
        RETURN trim_scale(v::numeric);
    END IF;
    r := erpdb._parse_number(erpdb._trim_blanks(v));
    IF r IS NULL THEN
        PERFORM erpdb._raise('ORA-01722: invalid number');
    END IF;
    RETURN r;
END
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_num(v numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT v
$$;

-- A date as a number is its day count, as the embedded engine stores it.
CREATE OR REPLACE FUNCTION erpdb.erpdb_num(v timestamp)
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT erpdb._day_count(v)
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_div(x numeric, y numeric)
RETURNS numeric LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF y = 0 THEN
        PERFORM erpdb._raise('ORA-01476: divisor is equal to zero');
    END IF;
    RETURN trim_scale(x / y);
END
$$;

-- ROUND(x[, n]): halves away from zero on the decimal value; n is cut to a whole number.
CREATE OR REPLACE FUNCTION erpdb.erpdb_round(x numeric, n numeric DEFAULT 0)
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN x IS NULL OR n IS NULL THEN NULL
        WHEN x IN ('NaN', 'Infinity', '-Infinity') OR trunc(n) >= scale(x) THEN x
        WHEN trunc(n) < -200000 THEN 0
        ELSE trim_scale(round(x, trunc(n)::int))
    END
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_trunc(x numeric, n numeric DEFAULT 0)
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN x IS NULL OR n IS NULL THEN NULL
        WHEN x IN ('NaN', 'Infinity', '-Infinity') OR trunc(n) >= scale(x) THEN x
        WHEN trunc(n) < -200000 THEN 0
        ELSE trim_scale(trunc(x, trunc(n)::int))
    END
$$;

-- MOD keeps the dividend's sign; MOD(x, 0) is x.
CREATE OR REPLACE FUNCTION erpdb.erpdb_mod(x numeric, y numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN y = 0 THEN x ELSE trim_scale(mod(x, y)) END
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_ceil(x numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT ceil(x)
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_floor(x numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT floor(x)
$$;

-- POWER as the embedded engine computes it: zero to a negative power is infinite, a negative
-- base to a fractional power has no value (NULL).
CREATE OR REPLACE FUNCTION erpdb.erpdb_power(x numeric, y numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN x IS NULL OR y IS NULL THEN NULL
        WHEN x = 0 AND y < 0 THEN 'Infinity'::numeric
        WHEN x < 0 AND y <> trunc(y) THEN NULL
        ELSE trim_scale(power(x, y))
    END
$$;

-- GREATEST / LEAST: NULL when any argument is NULL. Texts compare by character code, as the
-- embedded engine compares them.
CREATE OR REPLACE FUNCTION erpdb.erpdb_greatest(VARIADIC v numeric[])
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN count(*) = count(x) THEN max(x) END FROM unnest(v) AS x
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_greatest(VARIADIC v text[])
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN count(*) = count(nullif(x, '')) THEN max(x COLLATE "C") END FROM unnest(v) AS x
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_greatest(VARIADIC v timestamp[])
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN count(*) = count(x) THEN max(x) END FROM unnest(v) AS x
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_least(VARIADIC v numeric[])
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN count(*) = count(x) THEN min(x) END FROM unnest(v) AS x
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_least(VARIADIC v text[])
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN count(*) = count(nullif(x, '')) THEN min(x COLLATE "C") END FROM unnest(v) AS x
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_least(VARIADIC v timestamp[])
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN count(*) = count(x) THEN min(x) END FROM unnest(v) AS x
$$;

-- ===== texts ===================================================================================

CREATE OR REPLACE FUNCTION erpdb.erpdb_text(v text)
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT nullif(v, '')
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_text(v numeric)
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT erpdb._number_text(v)
$$;

-- The || chain: NULL parts count as empty; nothing at all is NULL. Stable as array_to_string
-- is: the planner then writes the body into the statement instead of calling it per row.
CREATE OR REPLACE FUNCTION erpdb.erpdb_concat(VARIADIC parts text[])
RETURNS text LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT nullif(array_to_string(parts, ''), '')
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_upper(s text)
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT upper(nullif(s, '') COLLATE "und-x-icu")
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_lower(s text)
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT lower(nullif(s, '') COLLATE "und-x-icu")
$$;

-- INITCAP: lower case, then the first character of every run of letters and digits in upper
-- case. Superscript digits and vulgar fractions count as digits, as they do in the embedded
-- engine; a character whose capital is two characters (ß) stays as it is.
CREATE OR REPLACE FUNCTION erpdb.erpdb_initcap(s text)
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT string_agg(
               CASE
                   WHEN part[1] IS NULL THEN part[2]
                   WHEN length(upper(left(part[1], 1) COLLATE "und-x-icu")) = 1
                       THEN upper(left(part[1], 1) COLLATE "und-x-icu") || substr(part[1], 2)
                   ELSE part[1]
               END, '' ORDER BY n)
    FROM regexp_matches(lower(nullif(s, '') COLLATE "und-x-icu"),
                        '([[:alnum:]¹²³¼½¾]+)|([^[:alnum:]¹²³¼½¾]+)', 'g') WITH ORDINALITY AS m(part, n)
$$;

-- REPLACE(s, sought[, with]): no sought text leaves s alone; no replacement removes it.
CREATE OR REPLACE FUNCTION erpdb.erpdb_replace(s text, sought text, replacement text DEFAULT NULL)
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN nullif(s, '') IS NULL THEN NULL
        WHEN nullif(sought, '') IS NULL THEN s
        ELSE nullif(replace(s, sought, coalesce(replacement, '')), '')
    END
$$;

-- SUBSTR(s, position[, length]): position 0 is 1, a negative one counts from the end; positions
-- and lengths are cut to whole numbers. Without a length (infinite by default) to the end; a
-- NULL length gives NULL.
CREATE OR REPLACE FUNCTION erpdb.erpdb_substr(s text, start_pos numeric, len numeric DEFAULT 'Infinity')
RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    n int := length(s);
    p numeric := trunc(start_pos);
    l numeric := trunc(len);
BEGIN
    IF p = 0 THEN
        p := 1;
    ELSIF p < 0 THEN
        p := n + p + 1;
    END IF;
    IF p < 1 OR p > n OR l < 1 THEN
        RETURN NULL;
    END IF;
    IF l >= n THEN
        RETURN substr(s, p::int);
    END IF;
    RETURN substr(s, p::int, l::int);
END
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_trim(s text, chars text DEFAULT ' ')
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT nullif(btrim(nullif(s, ''), nullif(chars, '')), '')
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_ltrim(s text, chars text DEFAULT ' ')
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT nullif(ltrim(nullif(s, ''), nullif(chars, '')), '')
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_rtrim(s text, chars text DEFAULT ' ')
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT nullif(rtrim(nullif(s, ''), nullif(chars, '')), '')
$$;

-- CHR(n): the character of code n (cut to a whole number). Codes that name no character give
-- what the embedded engine's text gives for them: '?' for each half of a broken surrogate pair.
-- Code 0 cannot be held in a server text: PostgreSQL's own error.
CREATE OR REPLACE FUNCTION erpdb.erpdb_chr(n numeric)
RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    -- The code as the 32 bits it is held in.
    code bigint := mod(mod(trunc(n), 4294967296) + 4294967296, 4294967296)::bigint;
    high int;
BEGIN
    IF code <= 65535 THEN
        RETURN CASE WHEN code BETWEEN 55296 AND 57343 THEN '?' ELSE chr(code::int) END;
    END IF;
    IF code <= 1114111 THEN
        RETURN chr(code::int);
    END IF;
    -- Beyond Unicode: the two halves a pair would have, the first one cut to 16 bits; they
    -- still make a character when that one happens to be a first half.
    high := (((code >> 10) + 55232) & 65535)::int;
    IF high BETWEEN 55296 AND 56319 THEN
        RETURN chr(65536 + ((high - 55296) << 10) + (code & 1023)::int);
    END IF;
    RETURN CASE WHEN high BETWEEN 56320 AND 57343 THEN '?' ELSE chr(high) END || '?';
END
$$;

-- LPAD / RPAD(s, width[, fill]): width cut to a whole number; a longer text is cut to width.
CREATE OR REPLACE FUNCTION erpdb.erpdb_lpad(s text, width numeric, fill text DEFAULT ' ')
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN nullif(s, '') IS NULL OR width IS NULL OR nullif(fill, '') IS NULL OR trunc(width) <= 0 THEN NULL
        ELSE lpad(s, trunc(width)::int, fill)
    END
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_rpad(s text, width numeric, fill text DEFAULT ' ')
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN nullif(s, '') IS NULL OR width IS NULL OR nullif(fill, '') IS NULL OR trunc(width) <= 0 THEN NULL
        ELSE rpad(s, trunc(width)::int, fill)
    END
$$;

-- INSTR(s, sought[, position[, occurrence]]): the position of the occurrence-th match from
-- position on, 0 when there is none; a negative position counts from the end and searches
-- backwards. Matches may overlap.
CREATE OR REPLACE FUNCTION erpdb.erpdb_instr(s text, sought text, start_pos numeric DEFAULT 1,
                                             occurrence numeric DEFAULT 1)
RETURNS numeric LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    from_pos numeric := trunc(start_pos);
    nth numeric := trunc(occurrence);
    n int;
    ls int;
    at int;      -- 0-based index where the next search starts
    found int := 0;
    k int;
BEGIN
    IF s = '' OR sought = '' THEN
        RETURN NULL;
    END IF;
    IF nth < 1 THEN
        PERFORM erpdb._raise(format('ORA-01428: argument ''%s'' is out of range', nth));
    END IF;
    n := length(s);
    IF from_pos = 0 OR abs(from_pos) > n THEN
        RETURN 0;
    END IF;
    ls := length(sought);
    IF from_pos > 0 THEN
        at := from_pos::int - 1;
        LOOP
            k := strpos(substr(s, at + 1), sought);
            IF k = 0 THEN
                RETURN 0;
            END IF;
            at := at + k - 1;
            found := found + 1;
            IF found = nth THEN
                RETURN at + 1;
            END IF;
            at := at + 1;
        END LOOP;
    END IF;
    at := n + from_pos::int;
    LOOP
        -- The last match that starts at or before index at (and fits in the text).
        at := least(at, n - ls);
        IF at < 0 THEN
            RETURN 0;
        END IF;
        k := strpos(reverse(left(s, at + ls)), reverse(sought));
        IF k = 0 THEN
            RETURN 0;
        END IF;
        at := at - (k - 1);  -- k counts back from the end of that prefix
        found := found + 1;
        IF found = nth THEN
            RETURN at + 1;
        END IF;
        at := at - 1;
    END LOOP;
END
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_length(s text)
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT length(nullif(s, ''))::numeric
$$;

-- The value blank-padded to the length of its CHAR(length) column; a longer value is left for
-- the column's check to refuse.
CREATE OR REPLACE FUNCTION erpdb.erpdb_pad_char(s text, len numeric)
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN nullif(s, '') IS NULL THEN NULL
        WHEN trunc(len) - length(s) <= 0 THEN s
        ELSE s || repeat(' ', (trunc(len) - length(s))::int)
    END
$$;

-- ===== column checks ===========================================================================

-- A text column's length: true, or ORA-12899 naming the column ("SCHEMA"."TABLE"."COLUMN").
CREATE OR REPLACE FUNCTION erpdb.erpdb_fit_text(v text, maximum numeric, column_name text)
RETURNS boolean LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    actual int;
BEGIN
    IF v IS NULL THEN
        RETURN true;
    END IF;
    actual := length(v);
    IF actual <= trunc(maximum) THEN
        RETURN true;
    END IF;
    PERFORM erpdb._raise(format('ORA-12899: value too large for column %s (actual: %s, maximum: %s)',
                                column_name, actual, trunc(maximum)));
    RETURN false;
END
$$;

-- A NUMBER(precision, scale) column: true, or ORA-01438 when the value, rounded to the scale,
-- has more digits before the point than the column allows.
CREATE OR REPLACE FUNCTION erpdb.erpdb_fit_number(v numeric, prec numeric, scale numeric)
RETURNS boolean LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF v IS NULL OR abs(CASE WHEN v = trunc(v) THEN v ELSE erpdb.erpdb_round(v, trunc(scale)) END)
                    < power(10::numeric, trunc(prec) - trunc(scale)) THEN
        RETURN true;
    END IF;
    PERFORM erpdb._raise('ORA-01438: value larger than specified precision allowed for this column');
    RETURN false;
END
$$;

-- ===== conversions =============================================================================

-- TO_CHAR(number[, model[, nls]]). Models: optional FM, a sign (S in front, S or MI at the end),
-- optional $, then 9 and 0 digit positions with G or , between them, D or . and the decimals.
-- Anything else is ORA-01481. A value too wide for the model gives the model's width in '#'.
CREATE OR REPLACE FUNCTION erpdb.erpdb_to_char_num(v numeric, model text DEFAULT NULL, nls text DEFAULT NULL)
RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    decimal_mark text := '.';
    group_mark text := ',';
    chars text;
    m text;
    fm boolean := false;
    sign_prefix boolean := false;
    sign_suffix boolean := false;
    minus_suffix boolean := false;
    dollar boolean := false;
    int_part text := '';
    frac_digits int := 0;
    decimal_seen boolean := false;
    decimal_char text;
    c text;
    r numeric;
    int_digits text;
    positions int := 0;
    zero_from int := -1;
    width int;
    body text := '';
    started boolean := false;
    pos int := 0;
    lead int;
    digit text;
    negative boolean;
    k int;
    first int;
    result text;
BEGIN
    IF v IS NULL THEN
        RETURN NULL;
    END IF;
    IF nullif(model, '') IS NULL THEN
        RETURN erpdb._number_text(v);
    END IF;
    IF nullif(nls, '') IS NOT NULL THEN
        chars := erpdb._nls_numeric(nls);
        IF chars IS NULL THEN
            PERFORM erpdb._raise('ORA-12702: invalid NLS parameter string used in SQL function');
        END IF;
        decimal_mark := left(chars, 1);
        group_mark := right(chars, 1);
    END IF;

    m := upper(model COLLATE "und-x-icu");
    IF left(m, 2) = 'FM' THEN
        fm := true;
        m := substr(m, 3);
    END IF;
    IF left(m, 1) = 'S' THEN
        sign_prefix := true;
        m := substr(m, 2);
    ELSIF right(m, 2) = 'MI' THEN
        minus_suffix := true;
        m := left(m, -2);
    ELSIF right(m, 1) = 'S' THEN
        sign_suffix := true;
        m := left(m, -1);
    END IF;
    IF left(m, 1) = '$' THEN
        dollar := true;
        m := substr(m, 2);
    END IF;
    -- Digit positions and group separators before the decimal mark, digits after it.
    FOR i IN 1 .. length(m) LOOP
        c := substr(m, i, 1);
        IF c IN ('9', '0') THEN
            IF decimal_seen THEN
                frac_digits := frac_digits + 1;
            ELSE
                int_part := int_part || c;
            END IF;
        ELSIF c IN ('G', ',') AND NOT decimal_seen THEN
            int_part := int_part || c;
        ELSIF c IN ('D', '.') AND NOT decimal_seen THEN
            decimal_seen := true;
            decimal_char := CASE WHEN c = 'D' THEN decimal_mark ELSE '.' END;
        ELSE
            PERFORM erpdb._raise('ORA-01481: invalid number format model');
        END IF;
    END LOOP;
    IF int_part = '' AND frac_digits = 0 THEN
        PERFORM erpdb._raise('ORA-01481: invalid number format model');
    END IF;

    r := CASE WHEN v IN ('NaN', 'Infinity', '-Infinity') THEN 0 ELSE round(v, frac_digits) END;
    int_digits := CASE WHEN trunc(abs(r)) = 0 THEN '' ELSE trunc(abs(r))::text END;
    FOR i IN 1 .. length(int_part) LOOP
        IF substr(int_part, i, 1) IN ('9', '0') THEN
            IF substr(int_part, i, 1) = '0' AND zero_from < 0 THEN
                zero_from := positions;
            END IF;
            positions := positions + 1;
        END IF;
    END LOOP;
    width := length(model) - CASE WHEN fm THEN 2 ELSE 0 END
             + CASE WHEN sign_prefix OR sign_suffix OR minus_suffix THEN 0 ELSE 1 END;
    IF length(int_digits) > positions THEN
        RETURN repeat('#', width);
    END IF;

    lead := positions - length(int_digits);
    FOR i IN 1 .. length(int_part) LOOP
        c := substr(int_part, i, 1);
        IF c IN ('9', '0') THEN
            digit := ' ';
            IF pos >= lead THEN
                digit := substr(int_digits, pos - lead + 1, 1);
            ELSIF zero_from >= 0 AND pos >= zero_from THEN
                digit := '0';
            END IF;
            -- A zero whole part prints one 0 when the model has no decimals.
            IF pos = positions - 1 AND digit = ' ' AND int_digits = '' AND frac_digits = 0 THEN
                digit := '0';
            END IF;
            IF digit <> ' ' THEN
                started := true;
            END IF;
            body := body || digit;
            pos := pos + 1;
        ELSE
            body := body || CASE WHEN NOT started THEN ' ' WHEN c = 'G' THEN group_mark ELSE ',' END;
        END IF;
    END LOOP;
    IF decimal_seen THEN
        body := body || decimal_char
                || rpad(coalesce(split_part(abs(r)::text, '.', 2), ''), frac_digits, '0');
    END IF;
    negative := r < 0;
    IF dollar THEN
        k := length(body) - length(ltrim(body, ' '));
        body := CASE WHEN k > 0 THEN substr(body, 2, k - 1) ELSE '' END || '$' || substr(body, k + 1);
    END IF;
    -- The sign sits right before the first printed character.
    first := length(body) - length(ltrim(body, ' '));
    IF sign_prefix THEN
        result := left(body, first) || CASE WHEN negative THEN '-' ELSE '+' END || substr(body, first + 1);
    ELSIF sign_suffix THEN
        result := body || CASE WHEN negative THEN '-' ELSE '+' END;
    ELSIF minus_suffix THEN
        result := body || CASE WHEN negative THEN '-' ELSE ' ' END;
    ELSE
        result := left(body, first) || CASE WHEN negative THEN '-' ELSE ' ' END || substr(body, first + 1);
    END IF;
    IF fm THEN
        result := erpdb._trim_blanks(result);
    END IF;
    RETURN nullif(result, '');
END
$$;

-- TO_CHAR(date[, model]), names in Brazilian Portuguese; the default model is DD/MM/RR.
-- Elements: FM, YYYY RRRR YY RR, MONTH MON, DAY DY, MM, MI, DDD DD D, Q, WW W, HH24 HH12 HH, SS,
-- AM PM, "literal text" and the separators / - : , . ; and blank. Anything else is ORA-01821.
CREATE OR REPLACE FUNCTION erpdb.erpdb_to_char_date(d timestamp, model text DEFAULT NULL)
RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    months constant text[] := ARRAY['JANEIRO', 'FEVEREIRO', 'MARÇO', 'ABRIL', 'MAIO', 'JUNHO', 'JULHO',
                                    'AGOSTO', 'SETEMBRO', 'OUTUBRO', 'NOVEMBRO', 'DEZEMBRO'];
    month_abbreviations constant text[] := ARRAY['JAN', 'FEV', 'MAR', 'ABR', 'MAI', 'JUN', 'JUL', 'AGO',
                                                 'SET', 'OUT', 'NOV', 'DEZ'];
    -- Weeks start on Sunday (territory BRAZIL).
    days constant text[] := ARRAY['DOMINGO', 'SEGUNDA-FEIRA', 'TERÇA-FEIRA', 'QUARTA-FEIRA',
                                  'QUINTA-FEIRA', 'SEXTA-FEIRA', 'SÁBADO'];
    day_abbreviations constant text[] := ARRAY['DOM', 'SEG', 'TER', 'QUA', 'QUI', 'SEX', 'SÁB'];
    up text;
    out text := '';
    fm boolean := false;
    k int := 1;
    n int;
    close_at int;
    parts text[];
    yr int;
    mon int;
    dy int;
    dow int;  -- 0 is Sunday
    doy int;
    hh int;
    mi int;
    ss int;
    ch text;
    element text;
    name text;
    width int;
    v int;
    digits int;
BEGIN
    IF d IS NULL THEN
        RETURN NULL;
    END IF;
    model := coalesce(nullif(model, ''), 'DD/MM/RR');
    -- The models of nearly every listing, numbers only: the server's TO_CHAR writes them alike
    -- (RR and RRRR write the year as YY and YYYY do).
    IF model IN ('DD/MM/RR', 'DD/MM/RRRR', 'DD/MM/YYYY', 'DD/MM/YY', 'DD/MM/YYYY HH24:MI', 'DD/MM/YYYY HH24:MI:SS',
                 'DD/MM/RRRR HH24:MI', 'DD/MM/RRRR HH24:MI:SS', 'YYYY-MM-DD', 'YYYY-MM-DD HH24:MI:SS', 'YYYYMMDD',
                 'DDMMYYYY', 'MM/YYYY', 'MM/RRRR', 'YYYYMM', 'YYYY', 'RRRR', 'MM', 'DD', 'HH24:MI', 'HH24:MI:SS',
                 'HH24MISS') AND d >= timestamp '0001-01-01' AND d < timestamp '10000-01-01' THEN
        RETURN to_char(d, replace(model, 'RR', 'YY'));
    END IF;

    parts := string_to_array(to_char(d, 'YYYY MM DD D DDD HH24 MI SS'), ' ');
    yr := parts[1]::int;
    mon := parts[2]::int;
    dy := parts[3]::int;
    dow := parts[4]::int - 1;
    doy := parts[5]::int;
    hh := parts[6]::int;
    mi := parts[7]::int;
    ss := parts[8]::int;
    up := upper(model COLLATE "und-x-icu");
    n := length(up);
    WHILE k <= n LOOP
        ch := substr(up, k, 1);
        element := NULL;  -- a number element: its value and width go to v and digits
        IF ch = '"' THEN
            close_at := strpos(substr(model, k + 1), '"');
            IF close_at = 0 THEN
                PERFORM erpdb._raise('ORA-01821: date format not recognized');
            END IF;
            out := out || substr(model, k + 1, close_at - 1);
            k := k + close_at + 1;
            CONTINUE;
        ELSIF strpos('/-:,.; ', ch) > 0 THEN
            out := out || ch;
            k := k + 1;
            CONTINUE;
        END IF;
        element := CASE ch
            WHEN 'F' THEN CASE WHEN substr(up, k, 2) = 'FM' THEN 'FM' END
            WHEN 'Y' THEN CASE WHEN substr(up, k, 4) = 'YYYY' THEN 'YYYY' WHEN substr(up, k, 2) = 'YY' THEN 'YY' END
            WHEN 'R' THEN CASE WHEN substr(up, k, 4) = 'RRRR' THEN 'YYYY' WHEN substr(up, k, 2) = 'RR' THEN 'YY' END
            WHEN 'M' THEN CASE WHEN substr(up, k, 5) = 'MONTH' THEN 'MONTH' WHEN substr(up, k, 3) = 'MON' THEN 'MON'
                               WHEN substr(up, k, 2) = 'MM' THEN 'MM' WHEN substr(up, k, 2) = 'MI' THEN 'MI' END
            WHEN 'D' THEN CASE WHEN substr(up, k, 3) = 'DAY' THEN 'DAY' WHEN substr(up, k, 2) = 'DY' THEN 'DY'
                               WHEN substr(up, k, 3) = 'DDD' THEN 'DDD' WHEN substr(up, k, 2) = 'DD' THEN 'DD' ELSE 'D' END
            WHEN 'Q' THEN 'Q'
            WHEN 'W' THEN CASE WHEN substr(up, k, 2) = 'WW' THEN 'WW' ELSE 'W' END
            WHEN 'H' THEN CASE WHEN substr(up, k, 4) = 'HH24' THEN 'HH24' WHEN substr(up, k, 4) = 'HH12' THEN 'HH12'
                               WHEN substr(up, k, 2) = 'HH' THEN 'HH' END
            WHEN 'S' THEN CASE WHEN substr(up, k, 2) = 'SS' THEN 'SS' END
            WHEN 'A' THEN CASE WHEN substr(up, k, 2) = 'AM' THEN 'AM' END
            WHEN 'P' THEN CASE WHEN substr(up, k, 2) = 'PM' THEN 'PM' END
        END;
        IF element IS NULL THEN
            PERFORM erpdb._raise('ORA-01821: date format not recognized');
        END IF;
        -- How long the element is in the model (RRRR and RR stand as YYYY and YY).
        width := CASE WHEN element IN ('YYYY', 'HH24', 'HH12') THEN 4 WHEN element = 'MONTH' THEN 5
                      WHEN element IN ('MON', 'DAY', 'DDD') THEN 3 WHEN element IN ('D', 'Q', 'W') THEN 1 ELSE 2 END;
        IF element = 'FM' THEN
            fm := NOT fm;
        ELSIF element IN ('MONTH', 'DAY', 'MON', 'DY') THEN
            name := CASE element WHEN 'MONTH' THEN months[mon] WHEN 'DAY' THEN days[dow + 1]
                                 WHEN 'MON' THEN month_abbreviations[mon] ELSE day_abbreviations[dow + 1] END;
            -- Written in the case of the element: MONTH, Month, month.
            ch := substr(model, k, 2);
            IF substr(ch, 1, 1) <> upper(substr(ch, 1, 1) COLLATE "und-x-icu") THEN
                name := lower(name COLLATE "und-x-icu");
            ELSIF length(ch) > 1 AND substr(ch, 2, 1) <> upper(substr(ch, 2, 1) COLLATE "und-x-icu") THEN
                name := left(name, 1) || lower(substr(name, 2) COLLATE "und-x-icu");
            END IF;
            -- MONTH and DAY are padded to the longest name.
            IF NOT fm AND element IN ('MONTH', 'DAY') THEN
                name := rpad(name, greatest(length(name), CASE WHEN element = 'MONTH' THEN 9 ELSE 13 END));
            END IF;
            out := out || name;
        ELSIF element IN ('AM', 'PM') THEN
            out := out || CASE WHEN hh < 12 THEN 'AM' ELSE 'PM' END;
        ELSIF element = 'YY' THEN
            out := out || lpad((yr % 100)::text, 2, '0');
        ELSE
            v := CASE element
                WHEN 'YYYY' THEN yr WHEN 'MM' THEN mon WHEN 'MI' THEN mi WHEN 'DDD' THEN doy WHEN 'DD' THEN dy
                WHEN 'D' THEN dow + 1 WHEN 'Q' THEN (mon - 1) / 3 + 1
                WHEN 'WW' THEN (doy - 1) / 7 + 1  -- week 1 runs from 1 to 7 January
                WHEN 'W' THEN (dy - 1) / 7 + 1 WHEN 'HH24' THEN hh WHEN 'SS' THEN ss
                ELSE CASE WHEN hh % 12 = 0 THEN 12 ELSE hh % 12 END  -- HH12, HH
            END;
            digits := CASE element WHEN 'YYYY' THEN 4 WHEN 'DDD' THEN 3 WHEN 'D' THEN 0 WHEN 'Q' THEN 0 WHEN 'W' THEN 0
                                   ELSE 2 END;
            out := out || CASE WHEN fm OR digits = 0 THEN v::text ELSE lpad(v::text, digits, '0') END;
        END IF;
        k := k + width;
    END LOOP;
    RETURN nullif(out, '');
END
$$;

-- A date's text is TO_CHAR's default form.
CREATE OR REPLACE FUNCTION erpdb.erpdb_text(v timestamp)
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT erpdb.erpdb_to_char_date(v)
$$;

-- TO_NUMBER(text[, model[, nls]]): with a model, D is the NLS decimal mark, G's separator and ','
-- are dropped and '$' is allowed; the rest must be a number (ORA-01722).
CREATE OR REPLACE FUNCTION erpdb.erpdb_to_number(v text, model text DEFAULT NULL, nls text DEFAULT NULL)
RETURNS numeric LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    decimal_mark text := '.';
    group_mark text := ',';
    chars text;
    s text;
    m text;
    normal text := '';
    c text;
    r numeric;
BEGIN
    IF nullif(v, '') IS NULL THEN
        RETURN NULL;
    END IF;
    IF nullif(nls, '') IS NOT NULL THEN
        chars := erpdb._nls_numeric(nls);
        IF chars IS NULL THEN
            PERFORM erpdb._raise('ORA-12702: invalid NLS parameter string used in SQL function');
        END IF;
        decimal_mark := left(chars, 1);
        group_mark := right(chars, 1);
    END IF;
    s := erpdb._trim_blanks(v);
    model := nullif(model, '');
    IF model IS NULL THEN
        -- The common case: no separators to map.
        r := erpdb._parse_number(s);
    ELSIF s <> '' THEN
        m := upper(model COLLATE "und-x-icu");
        IF strpos(m, 'D') = 0 THEN
            decimal_mark := '.';
        END IF;
        IF strpos(m, 'G') > 0 THEN
            s := replace(s, group_mark, '');
        END IF;
        IF strpos(m, ',') > 0 THEN
            s := replace(s, ',', '');
        END IF;
        FOR i IN 1 .. length(s) LOOP
            c := substr(s, i, 1);
            IF c = decimal_mark THEN
                normal := normal || '.';
            ELSIF c ~ '^[0-9eE+-]$' THEN
                normal := normal || c;
            ELSIF c <> '$' THEN
                normal := NULL;  -- no number
                EXIT;
            END IF;
        END LOOP;
        r := erpdb._parse_number(normal);
    END IF;
    IF r IS NULL THEN
        PERFORM erpdb._raise('ORA-01722: invalid number');
    END IF;
    RETURN r;
END
$$;

-- A number is already one: model and NLS characters are not looked at.
CREATE OR REPLACE FUNCTION erpdb.erpdb_to_number(v numeric, model text DEFAULT NULL, nls text DEFAULT NULL)
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT v
$$;

-- TO_DATE(text[, model]). Without a model: "YYYY-MM-DD..." (the date part only) or
-- "DD/MM/YYYY[ HH24:MI[:SS]]". Model elements: YYYY RRRR YY RR (two digits: 1950-2049), MM, DD,
-- HH24 HH, MI, SS and separators, each matching one character that is no letter or digit.
-- Unset parts are 1 January of year 1, midnight.
CREATE OR REPLACE FUNCTION erpdb.erpdb_to_date(v text, model text DEFAULT NULL)
RETURNS timestamp LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    s text;
    m text;
    n int;
    yr int := 1;
    mon int := 1;
    dy int := 1;
    hh int := 0;
    mi int := 0;
    ss int := 0;
    k int := 1;
    t int := 1;
    digits text;
    max_len int;
    element text;
    iso text[];
BEGIN
    IF nullif(v, '') IS NULL THEN
        RETURN NULL;
    END IF;
    s := erpdb._trim_blanks(v);
    model := nullif(model, '');
    IF model IS NULL THEN
        IF length(s) >= 10 AND substr(s, 5, 1) = '-' THEN
            iso := regexp_match(left(s, 10), '^([0-9]{4})-([0-9]{2})-([0-9]{2})$');
            IF iso IS NULL OR iso[1]::int = 0 OR iso[2]::int NOT BETWEEN 1 AND 12 OR iso[3]::int < 1
               OR iso[3]::int > extract(day FROM make_date(iso[1]::int, iso[2]::int, 1) + interval '1 month - 1 day') THEN
                PERFORM erpdb._raise('ORA-01861: literal does not match format string');
            END IF;
            RETURN make_date(iso[1]::int, iso[2]::int, iso[3]::int)::timestamp;
        END IF;
        model := CASE
            WHEN length(s) <= 10 THEN 'DD/MM/YYYY'
            WHEN length(s) - length(replace(s, ':', '')) = 2 THEN 'DD/MM/YYYY HH24:MI:SS'
            ELSE 'DD/MM/YYYY HH24:MI'
        END;
    END IF;
    m := upper(model COLLATE "und-x-icu");
    n := length(s);
    WHILE k <= length(m) LOOP
        element := NULL;
        max_len := 2;
        IF substr(m, k, 4) IN ('YYYY', 'RRRR') THEN
            element := substr(m, k, 4);
            max_len := 4;
        ELSIF substr(m, k, 2) IN ('YY', 'RR') THEN
            element := substr(m, k, 2);
            max_len := 4;
        ELSIF substr(m, k, 4) = 'HH24' THEN
            element := 'HH24';
        ELSIF substr(m, k, 2) IN ('MM', 'MI', 'DD', 'HH', 'SS') THEN
            element := substr(m, k, 2);
        ELSIF strpos('/-:,.; ', substr(m, k, 1)) > 0 THEN
            IF t <= n THEN
                IF substr(s, t, 1) ~ ('^[[:alnum:]¹²³¼½¾]$' COLLATE "und-x-icu") THEN
                    PERFORM erpdb._raise('ORA-01861: literal does not match format string');
                END IF;
                t := t + 1;
            END IF;
            k := k + 1;
            CONTINUE;
        ELSE
            PERFORM erpdb._raise('ORA-01821: date format not recognized');
        END IF;
        digits := substring(substr(s, t) FROM ('^[0-9]{1,' || max_len || '}'));
        IF digits IS NULL THEN
            PERFORM erpdb._raise('ORA-01861: literal does not match format string');
        END IF;
        t := t + length(digits);
        CASE element
            WHEN 'YYYY' THEN yr := digits::int;
            WHEN 'RRRR', 'YY', 'RR' THEN
                yr := CASE WHEN length(digits) <= 2 THEN (CASE WHEN digits::int < 50 THEN 2000 ELSE 1900 END) + digits::int
                           ELSE digits::int END;
            WHEN 'MM' THEN mon := digits::int;
            WHEN 'MI' THEN mi := digits::int;
            WHEN 'DD' THEN dy := digits::int;
            WHEN 'SS' THEN ss := digits::int;
            ELSE hh := digits::int;  -- HH24, HH
        END CASE;
        k := k + length(element);
    END LOOP;
    IF t <= n THEN
        PERFORM erpdb._raise('ORA-01861: literal does not match format string');
    END IF;
    IF mon < 1 OR mon > 12 THEN
        PERFORM erpdb._raise('ORA-01843: not a valid month');
    END IF;
    IF yr = 0 OR dy < 1 OR dy > extract(day FROM make_date(yr, mon, 1) + interval '1 month - 1 day') THEN
        PERFORM erpdb._raise('ORA-01847: day of month must be between 1 and last day of month');
    END IF;
    IF hh > 23 OR mi > 59 OR ss > 59 THEN
        PERFORM erpdb._raise('ORA-01850: hour must be between 0 and 23');
    END IF;
    RETURN make_timestamp(yr, mon, dy, hh, mi, ss);
END
$$;

-- A date is already one.
CREATE OR REPLACE FUNCTION erpdb.erpdb_to_date(v timestamp, model text DEFAULT NULL)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT v
$$;

-- ===== dates ===================================================================================

-- TRUNC(date[, model]): DD (default), DDD, J the day; MM, MON, MONTH the month; YYYY, YEAR, Y
-- the year. Anything else is ORA-01898.
CREATE OR REPLACE FUNCTION erpdb.erpdb_trunc_date(d timestamp, model text DEFAULT NULL)
RETURNS timestamp LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    m text := upper(coalesce(nullif(model, ''), 'DD') COLLATE "und-x-icu");
BEGIN
    IF d IS NULL THEN
        RETURN NULL;
    END IF;
    IF m IN ('MM', 'MON', 'MONTH') THEN
        RETURN date_trunc('month', d);
    ELSIF m IN ('YYYY', 'YEAR', 'Y') THEN
        RETURN date_trunc('year', d);
    ELSIF m IN ('DD', 'DDD', 'J') THEN
        RETURN date_trunc('day', d);
    END IF;
    PERFORM erpdb._raise('ORA-01898: too many precision specifiers');
    RETURN NULL;
END
$$;

-- ADD_MONTHS: n cut to a whole number; a day the target month lacks becomes its last day, and
-- the last day of a month stays the last day. The time of day is kept.
CREATE OR REPLACE FUNCTION erpdb.erpdb_add_months(d timestamp, n numeric)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN d IS NULL OR n IS NULL THEN NULL
        WHEN d::date = (date_trunc('month', d) + interval '1 month - 1 day')::date
            THEN date_trunc('month', d + trunc(n)::int * interval '1 month') + interval '1 month - 1 day'
                 + (d - date_trunc('day', d))
        ELSE d + trunc(n)::int * interval '1 month'
    END
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_last_day(d timestamp)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT date_trunc('month', d) + interval '1 month - 1 day' + (d - date_trunc('day', d))
$$;

-- MONTHS_BETWEEN(d1, d2): whole months when the days of month are equal or both last days;
-- otherwise the difference in days and time over 31-day months.
CREATE OR REPLACE FUNCTION erpdb.erpdb_months_between(d1 timestamp, d2 timestamp)
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN d1 IS NULL OR d2 IS NULL THEN NULL
        WHEN extract(day FROM d1) = extract(day FROM d2)
             OR (d1::date = (date_trunc('month', d1) + interval '1 month - 1 day')::date
                 AND d2::date = (date_trunc('month', d2) + interval '1 month - 1 day')::date)
            THEN ((extract(year FROM d1) - extract(year FROM d2)) * 12 + extract(month FROM d1) - extract(month FROM d2))
        ELSE trim_scale((extract(year FROM d1) - extract(year FROM d2)) * 12 + extract(month FROM d1) - extract(month FROM d2)
                        + ((extract(day FROM d1) - extract(day FROM d2)) * 86400
                           + extract(epoch FROM d1::time) - extract(epoch FROM d2::time)) / 2678400)
    END
$$;

-- ===== session =================================================================================

-- The zone of the server's clock, as SYSDATE reads it: the server's own when the database was
-- made, whatever zone a session sets for itself afterwards.
INSERT INTO erpdb.setting (name, value) VALUES ('time_zone', pg_catalog.current_setting('TimeZone'))
    ON CONFLICT (name) DO NOTHING;

-- SYSDATE: the pinned clock when there is one, else the server's clock in the server's zone, in
-- whole seconds; the same for the whole statement.
CREATE OR REPLACE FUNCTION erpdb.erpdb_sysdate()
RETURNS timestamp LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT coalesce((SELECT nullif(value, '')::timestamp FROM erpdb.setting WHERE name = 'pinned_clock'),
                    date_trunc('second', statement_timestamp()
                        AT TIME ZONE coalesce((SELECT value FROM erpdb.setting WHERE name = 'time_zone'), 'UTC')))
$$;

CREATE OR REPLACE FUNCTION erpdb.erpdb_user()
RETURNS text LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT session_user::text
$$;

-- A package state of the session (what Session::setPackageValue keeps in erp.<name>), null when
-- never set: the schema's triggers read it as the embedded engine's erpdb_package_value.
CREATE OR REPLACE FUNCTION erpdb.erpdb_package_value(name text)
RETURNS text LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT NULLIF(current_setting('erp.' || lower(replace(name, '.', '_')), true), '')
$$;

-- What the client said of itself at the logon (the connection's application_name), null when
-- nothing: the embedded engine's erpdb_client_info. "erp" is the engine's own connections' name.
CREATE OR REPLACE FUNCTION erpdb.erpdb_client_info()
RETURNS text LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT NULLIF(NULLIF(current_setting('application_name', true), ''), 'erp')
$$;

-- ===== privileges ==============================================================================

GRANT USAGE ON SCHEMA erpdb TO PUBLIC;
GRANT SELECT ON erpdb.setting TO PUBLIC;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA erpdb TO PUBLIC;
