#!/usr/bin/python3
"""The peer transpiler beside bench_erpdb's translation benchmarks: sqlglot (Debian package
python3-sqlglot) turning the same 40-line statement, and a one-line one, from Oracle's dialect
into SQLite's. It parses and writes only: no catalog, no types, no binds planned. Prints the mean
time per statement in microseconds.

    /usr/bin/python3 bench/erpdb/sqlglot_peer.py
"""

import sys
import timeit

try:
    import sqlglot
except ImportError:
    sys.exit("sqlglot_peer: install the Debian package python3-sqlglot and run /usr/bin/python3")

# The statement of bench_erpdb.cpp's kFortyLines.
FORTY_LINES = """SELECT IC.ID_ITEM_COMPRA,
       IC.ANO_ORDEM_COMPRA,
       IC.NUMERO_ORDEM_COMPRA,
       IC.CODIGO_MATERIAL,
       M.NOME DESCRICAO_MATERIAL,
       IC.QUANTIDADE,
       IC.VALOR_UNITARIO,
       DECODE(NVL(IC.TIPO_IPI, 'P'), 'P', NVL(IC.PERCENTUAL_IPI, 0), NVL(IC.VALOR_IPI, 0)) IPI,
       ROUND(IC.QUANTIDADE * IC.VALOR_UNITARIO, 2) SUBTOTAL_ITEM,
       ROUND(NVL(IC.VALOR_ICMS_ST, 0), 2) VALOR_ICMS_ST,
       SUM(ROUND(IC.QUANTIDADE * IC.VALOR_UNITARIO, 2)) OVER () SUBTOTAL,
       SUM(NVL(IC.VALOR_FRETE, 0)) OVER () TOTAL_FRETE,
       SUM(NVL(IC.DESCONTO_VALOR, 0)) OVER () TOTAL_DESCONTO,
       SUM(NVL(IC.ACRESCIMO_VALOR, 0)) OVER () TOTAL_ACRESCIMO,
       SUM(DECODE(NVL(IC.TIPO_IPI, 'P'), 'P',
                  ROUND(IC.QUANTIDADE * IC.VALOR_UNITARIO * NVL(IC.PERCENTUAL_IPI, 0) / 100, 2),
                  NVL(IC.VALOR_IPI, 0))) OVER () TOTAL_IPI,
       SUM(ROUND(NVL(IC.VALOR_ICMS_ST, 0), 2)) OVER () TOTAL_ST,
       SUM(NVL(IC.VALOR_TOTAL, 0)) OVER () TOTAL_ITEM,
       SUM(DECODE(BTM.ID_TIPO_MATERIAL_BRC, NULL, 0, 1)) OVER () ITENS_BRC_RASTREADO,
       BTM.ID_TIPO_MATERIAL_BRC,
       BTM.DESCRICAO DESCRICAO_TIPO_MATERIAL_BRC,
       M.CODIGO_FAMILIA,
       M.CODIGO_GRUPO,
       IC.MARCA,
       IC.CODIGO_UNIDADE_MEDIDA,
       IC.TIPO_APLICACAO,
       IC.CODIGO_OBJETO_CUSTO,
       TO_CHAR(IC.DATA_APROVADO, 'DD/MM/YYYY HH24:MI') DATA_APROVADO_TEXTO,
       '(' || TO_CHAR(IC.CODIGO_MATERIAL, 'FM999G999G990') || ') ' || M.NOME MATERIAL_TEXTO
  FROM TAURA_MAT.ITEM_COMPRA IC,
       TAURA_MAT.MATERIAL M,
       TAURA_MAT.BRC_TIPO_MATERIAL BTM
 WHERE IC.CODIGO_MATERIAL = M.CODIGO_MATERIAL
   AND BTM.ID_TIPO_MATERIAL_BRC (+) = M.ID_TIPO_MATERIAL_BRC
   AND IC.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA
   AND IC.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA
   AND NVL(IC.QUANTIDADE, 0) >= 0
   AND M.SITUACAO IN ('A', 'D')
   AND EXISTS (SELECT 1 FROM TAURA_MAT.MATERIAL M2 WHERE M2.CODIGO_MATERIAL = IC.CODIGO_MATERIAL)
 ORDER BY IC.ID_ITEM_COMPRA"""

ONE_LINE = "SELECT NOME FROM TAURA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :CODIGO"


def mean_microseconds(sql):
    transpile = lambda: sqlglot.transpile(sql, read="oracle", write="sqlite")
    transpile()
    runs, _ = timeit.Timer(transpile).autorange()
    best = min(timeit.Timer(transpile).repeat(repeat=3, number=runs))
    return 1e6 * best / runs


if __name__ == "__main__":
    print(f"sqlglot {sqlglot.__version__}")
    print(f"one line:  {mean_microseconds(ONE_LINE):8.1f} us")
    print(f"40 lines:  {mean_microseconds(FORTY_LINES):8.1f} us")
