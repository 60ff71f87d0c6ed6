-- The ERP's own database routines as PostgreSQL server functions: the same results and the same
-- errors as the routines the embedded engine runs in C++ (schema/routines).
--
-- Naming: "SCHEMA.PACKAGE.NAME" is the function "SCHEMA"."PACKAGE.NAME"; procedures return void
-- and are called with SELECT. Tables and columns are the Oracle names, quoted in upper case.
-- Package state lives in session-wide custom settings erp.<state name> ('' or unset: none).
-- A routine's refusal is ORA-20001 with its text, raised as P0001 so the driver reads the code
-- from the message. Every function runs with its caller's rights, like the embedded routines,
-- and names its tables with their schema so that the caller's search_path does not matter.
--
-- Run after the schema script (schemas, tables, sequences); CREATE OR REPLACE keeps it re-runnable.

-- TAURA ------------------------------------------------------------------------------------------

-- The ERP's Brazilian settings: decimal comma with a point between thousands, dates
-- day/month/year.
CREATE OR REPLACE FUNCTION "TAURA"."SET_NLS_PARAMETERS"()
RETURNS void
LANGUAGE plpgsql
VOLATILE
AS $$
BEGIN
    PERFORM set_config('erp.taura_nls_numeric_characters', ',.', false);
    PERFORM set_config('erp.taura_nls_date_format', 'DD/MM/RRRR', false);
END;
$$;

-- 0 (or null) means "no company"; any other code must name a company. A fraction is rounded
-- half away from zero, as the C++ rounds the bound value.
CREATE OR REPLACE FUNCTION "TAURA"."PKG_TAURA.SET_EMPRESA"(p_empresa numeric)
RETURNS void
LANGUAGE plpgsql
VOLATILE
AS $$
DECLARE
    v_empresa numeric := coalesce(round(p_empresa), 0);
BEGIN
    IF v_empresa <> 0
       AND NOT EXISTS (SELECT 1 FROM "TAURA_FIS"."EMPRESA" E WHERE E."CODIGO_EMPRESA" = v_empresa) THEN
        RAISE EXCEPTION USING
            MESSAGE = 'ORA-20001: Empresa ' || v_empresa::text || ' não cadastrada.',
            ERRCODE = 'P0001';
    END IF;
    PERFORM set_config('erp.taura_pkg_taura_empresa', v_empresa::text, false);
END;
$$;

-- The company SET_EMPRESA chose; 0 before any.
CREATE OR REPLACE FUNCTION "TAURA"."PKG_TAURA.GET_EMPRESA"()
RETURNS numeric
LANGUAGE plpgsql
STABLE PARALLEL SAFE
AS $$
BEGIN
    RETURN coalesce(nullif(current_setting('erp.taura_pkg_taura_empresa', true), '')::numeric, 0);
END;
$$;

-- The connected user's rights on data entry: 1 refuses, 0 or null (also without a user row)
-- allows.
CREATE OR REPLACE FUNCTION "TAURA"."PKG_TAURA.GET_NO_INSERT"()
RETURNS numeric
LANGUAGE plpgsql
STABLE PARALLEL SAFE
AS $$
BEGIN
    RETURN (SELECT U."NO_INSERT" FROM "TAURA"."USUARIO" U WHERE U."USERNAME" = session_user::text);
END;
$$;

CREATE OR REPLACE FUNCTION "TAURA"."PKG_TAURA.GET_NO_UPDATE"()
RETURNS numeric
LANGUAGE plpgsql
STABLE PARALLEL SAFE
AS $$
BEGIN
    RETURN (SELECT U."NO_UPDATE" FROM "TAURA"."USUARIO" U WHERE U."USERNAME" = session_user::text);
END;
$$;

CREATE OR REPLACE FUNCTION "TAURA"."PKG_TAURA.GET_NO_DELETE"()
RETURNS numeric
LANGUAGE plpgsql
STABLE PARALLEL SAFE
AS $$
BEGIN
    RETURN (SELECT U."NO_DELETE" FROM "TAURA"."USUARIO" U WHERE U."USERNAME" = session_user::text);
END;
$$;

-- 1 when the connected user may work with the company, else 0 (also for no company).
CREATE OR REPLACE FUNCTION "TAURA"."PERMISSAO_EMPRESA"(p_empresa numeric)
RETURNS numeric
LANGUAGE plpgsql
STABLE PARALLEL SAFE
AS $$
BEGIN
    IF p_empresa IS NULL THEN
        RETURN 0;
    END IF;
    RETURN CASE WHEN EXISTS (SELECT 1 FROM "TAURA"."USUARIO_EMPRESA" UE
                              WHERE UE."USERNAME" = session_user::text
                                AND UE."CODIGO_EMPRESA" = p_empresa)
                THEN 1 ELSE 0 END;
END;
$$;

-- A CNPJ as 99.999.999/9999-99, a CPF as 999.999.999-99. A text whose digits are neither 11
-- nor 14 comes back unchanged.
CREATE OR REPLACE FUNCTION "TAURA"."FORMATA_CNPJ"(p_numero text)
RETURNS text
LANGUAGE plpgsql
IMMUTABLE PARALLEL SAFE
AS $$
DECLARE
    d text;
BEGIN
    IF p_numero IS NULL OR p_numero = '' THEN
        RETURN NULL;
    END IF;
    d := regexp_replace(p_numero, '[^0-9]', '', 'g');
    IF char_length(d) = 14 THEN
        RETURN substr(d, 1, 2) || '.' || substr(d, 3, 3) || '.' || substr(d, 6, 3) || '/'
            || substr(d, 9, 4) || '-' || substr(d, 13, 2);
    ELSIF char_length(d) = 11 THEN
        RETURN substr(d, 1, 3) || '.' || substr(d, 4, 3) || '.' || substr(d, 7, 3) || '-'
            || substr(d, 10, 2);
    END IF;
    RETURN p_numero;
END;
$$;

-- A number given as a value may have lost its leading zeros: up to 11 digits it is a CPF, up
-- to 14 a CNPJ; longer ones come back as their digits, negative ones as they are (with the
-- module's decimal comma).
CREATE OR REPLACE FUNCTION "TAURA"."FORMATA_CNPJ"(p_numero numeric)
RETURNS text
LANGUAGE plpgsql
IMMUTABLE PARALLEL SAFE
AS $$
DECLARE
    d text;
BEGIN
    IF p_numero IS NULL THEN
        RETURN NULL;
    END IF;
    IF trunc(p_numero) < 0 THEN
        RETURN replace(trim_scale(p_numero)::text, '.', ',');
    END IF;
    d := trunc(p_numero)::text;
    IF char_length(d) <= 11 THEN
        d := lpad(d, 11, '0');
    ELSIF char_length(d) <= 14 THEN
        d := lpad(d, 14, '0');
    ELSE
        RETURN d;
    END IF;
    RETURN "TAURA"."FORMATA_CNPJ"(d);
END;
$$;

-- TAURA_FIN --------------------------------------------------------------------------------------

-- The date itself when payments may fall on it, else the next business day of the company's
-- calendar (holidays of the company and of every company; FIXO 1 repeats day and month every
-- year). The time of day is kept. A year of consecutive holidays would be a broken calendar:
-- the search stops after 366 days instead of looping.
CREATE OR REPLACE FUNCTION "TAURA_FIN"."PKG_FINANCEIRO.VENCIMENTO_PRORROGADO"(p_empresa numeric,
                                                                            p_data timestamp)
RETURNS timestamp
LANGUAGE plpgsql
STABLE PARALLEL SAFE
AS $$
DECLARE
    v_datados date[];
    v_anuais integer[];  -- month * 100 + day
    v_data timestamp := p_data;
    v_dia date;
BEGIN
    IF p_data IS NULL THEN
        RETURN NULL;
    END IF;
    SELECT coalesce(array_agg(F."DATA"::date) FILTER (WHERE F."FIXO" IS DISTINCT FROM 1), '{}'),
           coalesce(array_agg(extract(month FROM F."DATA")::integer * 100
                              + extract(day FROM F."DATA")::integer) FILTER (WHERE F."FIXO" = 1), '{}')
      INTO v_datados, v_anuais
      FROM "TAURA_FIN"."FERIADO" F
     WHERE (F."CODIGO_EMPRESA" IS NULL OR F."CODIGO_EMPRESA" = p_empresa)
       AND (F."FIXO" = 1
            OR F."DATA" BETWEEN date_trunc('day', p_data) AND date_trunc('day', p_data) + interval '366 days');
    FOR i IN 1..366 LOOP
        v_dia := v_data::date;
        IF extract(isodow FROM v_dia) < 6
           AND NOT v_dia = ANY (v_datados)
           AND NOT (extract(month FROM v_dia)::integer * 100 + extract(day FROM v_dia)::integer) = ANY (v_anuais) THEN
            RETURN v_data;
        END IF;
        v_data := v_data + interval '1 day';
    END LOOP;
    RETURN v_data;
END;
$$;

-- TAURA_GER and TAURA_FIS ------------------------------------------------------------------------

-- Replaces the item's distribution rows by the table's shares of the item's total: every share
-- but the last is the percentage of the total rounded to the cent (halves away from zero), the
-- last takes what remains, so the shares add up to the total exactly. Nothing changes when the
-- item or the table's shares are missing.
CREATE OR REPLACE FUNCTION "TAURA_GER"."PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_COMPRA"(
    p_id_tabela_rateio numeric, p_id_item_compra numeric)
RETURNS void
LANGUAGE plpgsql
VOLATILE
AS $$
DECLARE
    v_total numeric;
    v_empenhos numeric[];
    v_objetos numeric[];
    v_percentuais numeric[];
    v_atribuido numeric := 0;
    v_parcela numeric;
    v_n integer;
BEGIN
    SELECT coalesce(I."VALOR_TOTAL", 0) INTO v_total
      FROM "TAURA_MAT"."ITEM_COMPRA" I
     WHERE I."ID_ITEM_COMPRA" = p_id_item_compra;
    IF NOT FOUND THEN
        -- The ids print as the embedded engine prints a number: no trailing zeros, decimal comma.
        RAISE EXCEPTION USING
            MESSAGE = 'ORA-20001: Item de compra '
                      || coalesce(replace(trim_scale(p_id_item_compra)::text, '.', ','), '')
                      || ' não cadastrado.',
            ERRCODE = 'P0001';
    END IF;

    -- Read once, so the rows written are the rows counted.
    SELECT array_agg(T."CODIGO_EMPENHO" ORDER BY T."ID_TABELA_RATEIO_ITEM"),
           array_agg(T."CODIGO_OBJETO_CUSTO" ORDER BY T."ID_TABELA_RATEIO_ITEM"),
           array_agg(T."PERCENTUAL" ORDER BY T."ID_TABELA_RATEIO_ITEM")
      INTO v_empenhos, v_objetos, v_percentuais
      FROM "TAURA_GER"."TABELA_RATEIO_ITEM" T
     WHERE T."ID_TABELA_RATEIO" = p_id_tabela_rateio;
    v_n := coalesce(cardinality(v_percentuais), 0);
    IF v_n = 0 THEN
        IF EXISTS (SELECT 1 FROM "TAURA_GER"."TABELA_RATEIO" R WHERE R."ID_TABELA_RATEIO" = p_id_tabela_rateio) THEN
            RAISE EXCEPTION USING
                MESSAGE = 'ORA-20001: Tabela de rateio '
                          || coalesce(replace(trim_scale(p_id_tabela_rateio)::text, '.', ','), '')
                          || ' não possui distribuição.',
                ERRCODE = 'P0001';
        END IF;
        RAISE EXCEPTION USING
            MESSAGE = 'ORA-20001: Tabela de rateio '
                      || coalesce(replace(trim_scale(p_id_tabela_rateio)::text, '.', ','), '')
                      || ' não cadastrada.',
            ERRCODE = 'P0001';
    END IF;

    DELETE FROM "TAURA_MAT"."ITEM_COMPRA_CUSTO" C WHERE C."ID_ITEM_COMPRA" = p_id_item_compra;
    FOR k IN 1..v_n LOOP
        IF k < v_n THEN
            v_parcela := round(v_total * coalesce(v_percentuais[k], 0) / 100, 2);
        ELSE
            v_parcela := round(v_total - v_atribuido, 2);
        END IF;
        v_atribuido := v_atribuido + v_parcela;
        INSERT INTO "TAURA_MAT"."ITEM_COMPRA_CUSTO"
               ("ID_ITEM_COMPRA_CUSTO", "ID_ITEM_COMPRA", "CODIGO_EMPENHO", "CODIGO_OBJETO_CUSTO",
                "VALOR", "PERCENTUAL")
        VALUES (nextval('"TAURA_MAT"."SQ_ITEM_COMPRA_CUSTO"'), p_id_item_compra, v_empenhos[k],
                v_objetos[k], v_parcela, v_percentuais[k]);
    END LOOP;
END;
$$;

-- 1 when some account has this one as its parent, else 0.
CREATE OR REPLACE FUNCTION "TAURA_FIS"."PKG_CONTA_CONTABIL.POSSUI_FILHOS"(p_codigo_conta_contabil numeric)
RETURNS numeric
LANGUAGE plpgsql
STABLE PARALLEL SAFE
AS $$
BEGIN
    RETURN CASE WHEN EXISTS (SELECT 1 FROM "TAURA_FIS"."CONTA_CONTABIL" C
                              WHERE C."CODIGO_CONTA_CONTABIL_PAI" = p_codigo_conta_contabil)
                THEN 1 ELSE 0 END;
END;
$$;

-- TAURA_MAT --------------------------------------------------------------------------------------

-- 1 when the supplier's payment preference or bank data is incomplete (an unknown supplier
-- included), 0 when complete:
--   "B" boleto: a bank;
--   "D" deposit: bank, agency and its digit, account and its digit;
--   "P" PIX: a key type ("01" phone, "02" e-mail, "03" CPF/CNPJ, "04" random) and a key that
--       fits it (phone at least 14 characters, e-mail with an at sign, CPF/CNPJ 11 or 14);
--   no method, or any other: incomplete.
-- Texts are compared trimmed; an empty text counts as missing, and so does a code of 0. The
-- supplier bank data window accepts exactly this, so a supplier it saved no longer stops the
-- closing of an order.
CREATE OR REPLACE FUNCTION "TAURA_MAT"."PKG_FORNECEDOR.VERIFICA_PENDENCIA_FORMA_PAGTO"(p_codigo_fornecedor numeric)
RETURNS numeric
LANGUAGE plpgsql
STABLE PARALLEL SAFE
AS $$
DECLARE
    -- The white space the module trims (Unicode separators and the ASCII controls 9 to 13),
    -- not only the blank btrim takes by default.
    ws CONSTANT text := E'\t\n\u000B\f\r \u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004'
                        || E'\u2005\u2006\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F\u3000';
    v_f record;
    v_forma text;
    v_tipo text;
    v_chave text;
    v_tamanho integer;
    v_serve boolean;
BEGIN
    SELECT F."FORMA_LANCAMENTO", F."CODIGO_BANCO", F."CODIGO_AGENCIA", F."DIGITO_AGENCIA",
           F."CONTA_CORRENTE_FORNECEDOR", F."DIGITO_CONTA_CORRENTE", F."TIPO_CHAVE", F."CHAVE_PIX"
      INTO v_f
      FROM "TAURA_MAT"."FORNECEDOR" F
     WHERE F."CODIGO_FORNECEDOR" = p_codigo_fornecedor;
    IF NOT FOUND THEN
        RETURN 1;
    END IF;

    v_forma := upper(coalesce(btrim(v_f."FORMA_LANCAMENTO"::text, ws), ''));
    IF v_forma = 'B' THEN
        RETURN CASE WHEN coalesce(v_f."CODIGO_BANCO", 0) = 0 THEN 1 ELSE 0 END;
    ELSIF v_forma = 'D' THEN
        RETURN CASE WHEN coalesce(v_f."CODIGO_BANCO", 0) = 0
                      OR coalesce(v_f."CODIGO_AGENCIA", 0) = 0
                      OR coalesce(btrim(v_f."DIGITO_AGENCIA"::text, ws), '') = ''
                      OR coalesce(v_f."CONTA_CORRENTE_FORNECEDOR", 0) = 0
                      OR coalesce(btrim(v_f."DIGITO_CONTA_CORRENTE"::text, ws), '') = ''
                    THEN 1 ELSE 0 END;
    ELSIF v_forma = 'P' THEN
        v_tipo := coalesce(btrim(v_f."TIPO_CHAVE"::text, ws), '');
        v_chave := coalesce(btrim(v_f."CHAVE_PIX"::text, ws), '');
        IF v_chave = '' THEN
            RETURN 1;
        END IF;
        -- Lengths count as the module counts them: in UTF-16 units, so a character beyond the
        -- basic plane counts twice.
        v_tamanho := char_length(v_chave)
                     + char_length(regexp_replace(v_chave, E'[^\U00010000-\U0010FFFF]', '', 'g'));
        v_serve := CASE v_tipo
                       WHEN '01' THEN v_tamanho >= 14
                       WHEN '02' THEN strpos(v_chave, '@') > 0
                       WHEN '03' THEN v_tamanho IN (11, 14)
                       WHEN '04' THEN true
                       ELSE false
                   END;
        RETURN CASE WHEN v_serve THEN 0 ELSE 1 END;
    END IF;
    RETURN 1;
END;
$$;

-- The supplier's own name for the material, or null.
CREATE OR REPLACE FUNCTION "TAURA_MAT"."NOME_MATERIAL"(p_codigo_material numeric, p_codigo_fornecedor numeric)
RETURNS text
LANGUAGE plpgsql
STABLE PARALLEL SAFE
AS $$
BEGIN
    RETURN nullif((SELECT MF."NOME_MATERIAL_FORNECEDOR"
                     FROM "TAURA_MAT"."MATERIAL_FORNECEDOR" MF
                    WHERE MF."CODIGO_MATERIAL" = p_codigo_material
                      AND MF."CODIGO_FORNECEDOR" = p_codigo_fornecedor), '');
END;
$$;

-- The order's payment condition as printed: its description, followed by the installments'
-- terms ("30/60/90 dias", or "À vista" for one installment of 0 days) when the order has
-- installments; null for an order without a condition and without installments.
CREATE OR REPLACE FUNCTION "TAURA_MAT"."F_CONDICAO_PAGAMENTO"(p_ano_ordem_compra numeric,
                                                            p_numero_ordem_compra numeric)
RETURNS text
LANGUAGE plpgsql
STABLE PARALLEL SAFE
AS $$
DECLARE
    v_texto text;
    v_dias text[];
    v_plano text;
BEGIN
    SELECT C."DESCRICAO" INTO v_texto
      FROM "TAURA_MAT"."ORDEM_COMPRA" O, "TAURA_MAT"."CONDICAO_PAGAMENTO_COMPRA" C
     WHERE O."ANO_ORDEM_COMPRA" = p_ano_ordem_compra
       AND O."NUMERO_ORDEM_COMPRA" = p_numero_ordem_compra
       AND C."ID_CONDICAO_PAGAMENTO_COMPRA" = O."ID_CONDICAO_PAGAMENTO_COMPRA";
    v_texto := coalesce(v_texto, '');

    SELECT array_agg(trunc(coalesce(F."DIAS", 0))::text ORDER BY P."DATA_VENCIMENTO", P."ID_PAGAMENTO_ORDEM")
      INTO v_dias
      FROM "TAURA_MAT"."PAGAMENTO_ORDEM" P, "TAURA_MAT"."FORMA_PAGAMENTO" F
     WHERE P."ANO_ORDEM_COMPRA" = p_ano_ordem_compra
       AND P."NUMERO_ORDEM_COMPRA" = p_numero_ordem_compra
       AND F."CODIGO_FORMA_PAGAMENTO" = P."CODIGO_FORMA_PAGAMENTO";
    IF v_dias IS NOT NULL THEN
        v_plano := CASE WHEN v_dias = ARRAY['0'] THEN 'À vista'
                        ELSE array_to_string(v_dias, '/') || ' dias' END;
        v_texto := CASE WHEN v_texto = '' THEN v_plano ELSE v_texto || ' (' || v_plano || ')' END;
    END IF;
    RETURN nullif(v_texto, '');
END;
$$;

-- TAURA_MAT.PKG_ORDEM_COMPRA: what the orders' triggers ask, whoever writes an order ------------

-- 75.000,00, as the embedded routine writes an amount; null for none.
CREATE OR REPLACE FUNCTION "TAURA_MAT"."PKG_ORDEM_COMPRA.DINHEIRO"(p_valor numeric)
RETURNS text
LANGUAGE sql
IMMUTABLE PARALLEL SAFE
AS $$
    SELECT translate(to_char(round(p_valor, 2), 'FM999,999,999,999,999,990.00'), ',.', '.,')
$$;

-- What the order is worth, as the order editor's totals give it (TOTAL_GERAL, order_totals.h):
-- its items' goods value, IPI and ST, its freight, minus the discount plus the addition, to the
-- cent. The commercial discount is a percentage (TIPO_DESCONTO 'P') or an amount; the payment
-- condition's (DESCONTO2, a percentage) applies to what remains after it. Null for no such order.
CREATE OR REPLACE FUNCTION "TAURA_MAT"."PKG_ORDEM_COMPRA.VALOR_ORDEM"(p_ano numeric, p_numero numeric)
RETURNS numeric
LANGUAGE plpgsql
STABLE
AS $$
DECLARE
    v_ordem record;
    v_subtotal numeric;
    v_ipi numeric;
    v_st numeric;
    v_base numeric;
    v_primeiro numeric := 0;
    v_desconto numeric := 0;
    v_acrescimo numeric;
BEGIN
    SELECT coalesce(O."FRETE", 0) AS frete, coalesce(O."DESCONTO", 0) AS desconto,
           coalesce(O."TIPO_DESCONTO", '') = 'P' AS desconto_percentual, coalesce(O."DESCONTO2", 0) AS desconto2,
           coalesce(O."ACRESCIMOS", 0) AS acrescimos, coalesce(O."TIPO_ACRESCIMO", '') = 'P' AS acrescimo_percentual
      INTO v_ordem
      FROM "TAURA_MAT"."ORDEM_COMPRA" O
     WHERE O."ANO_ORDEM_COMPRA" = p_ano AND O."NUMERO_ORDEM_COMPRA" = p_numero;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    SELECT coalesce(sum(coalesce(I."VALOR_TOTAL", 0)), 0), coalesce(sum(coalesce(I."VALOR_IPI", 0)), 0),
           coalesce(sum(coalesce(I."VALOR_ICMS_ST", 0)), 0)
      INTO v_subtotal, v_ipi, v_st
      FROM "TAURA_MAT"."ITEM_COMPRA" I
     WHERE I."ANO_ORDEM_COMPRA" = p_ano AND I."NUMERO_ORDEM_COMPRA" = p_numero;
    v_base := v_subtotal + v_ipi + v_st;
    IF v_base <> 0 THEN
        IF NOT (v_ordem.desconto2 > 0 AND v_ordem.desconto <= 0) THEN
            v_primeiro := CASE WHEN v_ordem.desconto_percentual THEN v_base * v_ordem.desconto / 100
                               ELSE v_ordem.desconto END;
        END IF;
        v_desconto := round(v_primeiro + CASE WHEN v_ordem.desconto2 > 0
                                              THEN (v_base - v_primeiro) * v_ordem.desconto2 / 100 ELSE 0 END, 2);
    END IF;
    v_acrescimo := CASE WHEN v_ordem.acrescimo_percentual THEN round(v_ordem.acrescimos * v_base / 100, 2)
                        ELSE v_ordem.acrescimos END;
    RETURN round(v_subtotal + v_ordem.frete - v_desconto + v_acrescimo + v_ipi + v_st, 2);
END;
$$;

-- 1 when the session's user may approve the order as it is after the change, at what it is
-- worth (VALOR_ORDEM, whatever its header's VALOR_TOTAL says): the workflow's service user an
-- order the workflow holds; anyone else within the special limit of the first item's material
-- group (the first item entered), or the company's limit when the group has none, or as an
-- active approver of the purchase order workflow. Otherwise ORA-20101 naming the order, the
-- user and the limit. An order worth nothing (null) or less is approved by nobody.
CREATE OR REPLACE FUNCTION "TAURA_MAT"."PKG_ORDEM_COMPRA.CONFERE_APROVACAO"(p_ano numeric, p_numero numeric)
RETURNS numeric
LANGUAGE plpgsql
STABLE
AS $$
DECLARE
    v_usuario text := session_user::text;
    v_ordem record;
    v_familia numeric;
    v_grupo numeric;
    v_especial numeric;
    v_autoridade boolean;
    v_limite numeric;
    v_alcada text;
    v_valor numeric;
BEGIN
    SELECT O."CODIGO_EMPRESA", O."WORKFLOW" INTO v_ordem
      FROM "TAURA_MAT"."ORDEM_COMPRA" O
     WHERE O."ANO_ORDEM_COMPRA" = p_ano AND O."NUMERO_ORDEM_COMPRA" = p_numero;
    IF NOT FOUND THEN
        RETURN 1;
    END IF;
    v_valor := "TAURA_MAT"."PKG_ORDEM_COMPRA.VALOR_ORDEM"(p_ano, p_numero);
    IF v_valor IS NULL OR v_valor < 0 THEN
        RAISE EXCEPTION USING
            MESSAGE = 'ORA-20101: Ordem de Compra ' || trunc(p_ano)::text || '/' || trunc(p_numero)::text
                      || ' de ' || "TAURA_MAT"."PKG_ORDEM_COMPRA.DINHEIRO"(coalesce(v_valor, 0))
                      || ': uma ordem sem valor ou de valor negativo não pode ser aprovada.',
            ERRCODE = 'P0001';
    END IF;
    IF v_ordem."WORKFLOW" = 1
       AND EXISTS (SELECT 1 FROM "TAURA_GER"."WORKFLOW" W
                    WHERE W."ID_TABELA_BASE" = 2 AND W."ATIVO" = 1 AND W."USUARIO_SERVICO" = v_usuario) THEN
        RETURN 1;
    END IF;

    SELECT M."CODIGO_FAMILIA", M."CODIGO_GRUPO" INTO v_familia, v_grupo
      FROM "TAURA_MAT"."ITEM_COMPRA" IC, "TAURA_MAT"."MATERIAL" M
     WHERE IC."CODIGO_MATERIAL" = M."CODIGO_MATERIAL"
       AND IC."ANO_ORDEM_COMPRA" = p_ano AND IC."NUMERO_ORDEM_COMPRA" = p_numero
     ORDER BY IC."ID_ITEM_COMPRA"
     LIMIT 1;
    SELECT AE."SEQUENCIAL_ALCADA_ESPECIAL" INTO v_especial
      FROM "TAURA_MAT"."ALCADA_ESPECIAL" AE
     WHERE AE."CODIGO_FAMILIA" = v_familia AND AE."CODIGO_GRUPO" = v_grupo
       AND AE."CODIGO_EMPRESA" = v_ordem."CODIGO_EMPRESA"
     LIMIT 1;
    IF coalesce(v_especial, 0) <> 0 THEN
        v_autoridade := EXISTS (SELECT 1 FROM "TAURA_MAT"."ALCADA_ESPECIAL" AE, "TAURA_MAT"."USUARIO_ALCADA_ESPECIAL" UA
                                 WHERE AE."SEQUENCIAL_ALCADA_ESPECIAL" = UA."SEQUENCIAL_ALCADA_ESPECIAL"
                                   AND AE."SEQUENCIAL_ALCADA_ESPECIAL" = v_especial
                                   AND UA."CODIGO_USUARIO" = v_usuario
                                   AND AE."VALOR_LIMITE" >= v_valor);
    ELSE
        v_autoridade := EXISTS (SELECT 1 FROM "TAURA_MAT"."ALCADA" A, "TAURA_MAT"."USUARIO_ALCADA" UA
                                 WHERE A."CODIGO_EMPRESA" = v_ordem."CODIGO_EMPRESA"
                                   AND A."SEQUENCIAL_ALCADA" = UA."SEQUENCIAL_ALCADA"
                                   AND UA."CODIGO_USUARIO" = v_usuario
                                   AND A."VALOR_LIMITE" >= v_valor);
    END IF;
    IF v_autoridade
       OR EXISTS (SELECT 1 FROM "TAURA_GER"."WORKFLOW" W, "TAURA_GER"."WORKFLOW_ITEM" I
                   WHERE I."OPERACAO" = 'A' AND I."ATIVO" = 1 AND I."USERNAME" = v_usuario
                     AND I."ID_WORKFLOW" = W."ID_WORKFLOW" AND W."ID_TABELA_BASE" = 2) THEN
        RETURN 1;
    END IF;

    IF coalesce(v_especial, 0) <> 0 THEN
        SELECT max(AE."VALOR_LIMITE") INTO v_limite
          FROM "TAURA_MAT"."ALCADA_ESPECIAL" AE, "TAURA_MAT"."USUARIO_ALCADA_ESPECIAL" UA
         WHERE AE."SEQUENCIAL_ALCADA_ESPECIAL" = UA."SEQUENCIAL_ALCADA_ESPECIAL"
           AND AE."SEQUENCIAL_ALCADA_ESPECIAL" = v_especial AND UA."CODIGO_USUARIO" = v_usuario;
        v_alcada := 'alçada especial ' || trunc(v_especial)::text;
    ELSE
        SELECT max(A."VALOR_LIMITE") INTO v_limite
          FROM "TAURA_MAT"."ALCADA" A, "TAURA_MAT"."USUARIO_ALCADA" UA
         WHERE A."SEQUENCIAL_ALCADA" = UA."SEQUENCIAL_ALCADA"
           AND A."CODIGO_EMPRESA" = v_ordem."CODIGO_EMPRESA" AND UA."CODIGO_USUARIO" = v_usuario;
        v_alcada := 'alçada da empresa ' || trunc(v_ordem."CODIGO_EMPRESA")::text;
    END IF;
    RAISE EXCEPTION USING
        MESSAGE = 'ORA-20101: Ordem de Compra ' || trunc(p_ano)::text || '/' || trunc(p_numero)::text
                  || ' de ' || "TAURA_MAT"."PKG_ORDEM_COMPRA.DINHEIRO"(v_valor)
                  || ': o usuário ' || v_usuario || ' não tem alçada para aprová-la (limite na ' || v_alcada || ': '
                  || coalesce("TAURA_MAT"."PKG_ORDEM_COMPRA.DINHEIRO"(v_limite), 'nenhum') || ').',
        ERRCODE = 'P0001';
END;
$$;

-- The situation of an approved or sent order, which binds the company to its supplier; null
-- for any other order.
CREATE OR REPLACE FUNCTION "TAURA_MAT"."PKG_ORDEM_COMPRA.SITUACAO_VINCULANTE"(p_ano numeric, p_numero numeric)
RETURNS text
LANGUAGE plpgsql
STABLE
AS $$
DECLARE
    v_situacao text;
BEGIN
    -- The view names the situation of direct orders; any other order is named by its columns.
    SELECT coalesce(V."SITUACAO_COMPRA", CASE WHEN O."APROVADO" = 'S' THEN 'Aprovado' ELSE 'Enviada' END)
      INTO v_situacao
      FROM "TAURA_MAT"."ORDEM_COMPRA" O
      LEFT JOIN "TAURA_MAT"."V_ORDEM_COMPRA_DIRETA" V
        ON V."ANO_ORDEM_COMPRA" = O."ANO_ORDEM_COMPRA" AND V."NUMERO_ORDEM_COMPRA" = O."NUMERO_ORDEM_COMPRA"
     WHERE O."ANO_ORDEM_COMPRA" = p_ano AND O."NUMERO_ORDEM_COMPRA" = p_numero
       AND (O."APROVADO" = 'S' OR O."ENVIADA" = 1);
    RETURN v_situacao;
END;
$$;

-- 1 unless the order is approved or sent: then it binds the company to its supplier, and
-- ORA-20102 names it and its situation.
CREATE OR REPLACE FUNCTION "TAURA_MAT"."PKG_ORDEM_COMPRA.CONFERE_EXCLUSAO"(p_ano numeric, p_numero numeric)
RETURNS numeric
LANGUAGE plpgsql
STABLE
AS $$
DECLARE
    v_situacao text := "TAURA_MAT"."PKG_ORDEM_COMPRA.SITUACAO_VINCULANTE"(p_ano, p_numero);
BEGIN
    IF v_situacao IS NULL THEN
        RETURN 1;
    END IF;
    RAISE EXCEPTION USING
        MESSAGE = 'ORA-20102: A Ordem de Compra ' || trunc(p_ano)::text || '/' || trunc(p_numero)::text
                  || ' está na situação "' || v_situacao || '": aprovada ou enviada ao fornecedor, ela não pode ser '
                  || 'excluída, nem seus itens, parcelas e rateios.',
        ERRCODE = 'P0001';
END;
$$;

-- 1 unless the order is approved or sent: then what was approved or sent stays as it is until
-- the order is reopened, and ORA-20103 names it and its situation. The triggers call it only
-- for a change that is not the sending's, the delivery term's, the reopening's or the receipt's.
CREATE OR REPLACE FUNCTION "TAURA_MAT"."PKG_ORDEM_COMPRA.CONFERE_ALTERACAO"(p_ano numeric, p_numero numeric)
RETURNS numeric
LANGUAGE plpgsql
STABLE
AS $$
DECLARE
    v_situacao text := "TAURA_MAT"."PKG_ORDEM_COMPRA.SITUACAO_VINCULANTE"(p_ano, p_numero);
BEGIN
    IF v_situacao IS NULL THEN
        RETURN 1;
    END IF;
    RAISE EXCEPTION USING
        MESSAGE = 'ORA-20103: A Ordem de Compra ' || trunc(p_ano)::text || '/' || trunc(p_numero)::text
                  || ' está na situação "' || v_situacao || '": aprovada ou enviada ao fornecedor, ela não pode ser '
                  || 'alterada, nem seus itens, parcelas e rateios. Reabra-a primeiro.',
        ERRCODE = 'P0001';
END;
$$;

-- Always ORA-20104: the triggers call it when a row's key, or the order it belongs to, moved.
CREATE OR REPLACE FUNCTION "TAURA_MAT"."PKG_ORDEM_COMPRA.RECUSA_CHAVE"(p_tabela text, p_chave text)
RETURNS numeric
LANGUAGE plpgsql
VOLATILE
AS $$
BEGIN
    RAISE EXCEPTION USING
        MESSAGE = 'ORA-20104: TAURA_MAT.' || p_tabela || ' ' || p_chave || ': a chave de uma linha de ordem de compra, '
                  || 'e a ordem a que ela pertence, não podem ser alteradas.',
        ERRCODE = 'P0001';
END;
$$;

-- Every caller may run them; what they read and write is still checked against the caller.
GRANT EXECUTE ON FUNCTION "TAURA"."SET_NLS_PARAMETERS"() TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA"."PKG_TAURA.SET_EMPRESA"(numeric) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA"."PKG_TAURA.GET_EMPRESA"() TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA"."PKG_TAURA.GET_NO_INSERT"() TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA"."PKG_TAURA.GET_NO_UPDATE"() TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA"."PKG_TAURA.GET_NO_DELETE"() TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA"."PERMISSAO_EMPRESA"(numeric) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA"."FORMATA_CNPJ"(text) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA"."FORMATA_CNPJ"(numeric) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA_FIN"."PKG_FINANCEIRO.VENCIMENTO_PRORROGADO"(numeric, timestamp) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA_GER"."PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_COMPRA"(numeric, numeric) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA_FIS"."PKG_CONTA_CONTABIL.POSSUI_FILHOS"(numeric) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA_MAT"."PKG_FORNECEDOR.VERIFICA_PENDENCIA_FORMA_PAGTO"(numeric) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA_MAT"."NOME_MATERIAL"(numeric, numeric) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA_MAT"."F_CONDICAO_PAGAMENTO"(numeric, numeric) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA_MAT"."PKG_ORDEM_COMPRA.DINHEIRO"(numeric) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA_MAT"."PKG_ORDEM_COMPRA.CONFERE_APROVACAO"(numeric, numeric) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA_MAT"."PKG_ORDEM_COMPRA.CONFERE_EXCLUSAO"(numeric, numeric) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA_MAT"."PKG_ORDEM_COMPRA.VALOR_ORDEM"(numeric, numeric) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA_MAT"."PKG_ORDEM_COMPRA.SITUACAO_VINCULANTE"(numeric, numeric) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA_MAT"."PKG_ORDEM_COMPRA.CONFERE_ALTERACAO"(numeric, numeric) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "TAURA_MAT"."PKG_ORDEM_COMPRA.RECUSA_CHAVE"(text, text) TO PUBLIC;
