-- TAURA_MAT views read by the module.

-- A supplier's traceability homologations with their state as text: "VIGENTE" while active
-- and within the period, "VENCIDA" once the period is over, "CANCELADA" when cancelled.
CREATE OR REPLACE VIEW TAURA_MAT.V_BRC_HOMOLOG_FORNCEDOR AS
SELECT H.ID_HOMOLOG_FORNECEDOR,
       H.CODIGO_FORNECEDOR,
       H.DATA_INICIAL,
       H.DATA_FINAL,
       H.SITUACAO,
       CASE
         WHEN H.SITUACAO = 'C' THEN 'CANCELADA'
         WHEN H.DATA_FINAL < TRUNC(SYSDATE) THEN 'VENCIDA'
         WHEN H.DATA_INICIAL > SYSDATE THEN 'FUTURA'
         ELSE 'VIGENTE'
       END DESCRICAO_SITUACAO
  FROM TAURA_MAT.BRC_HOMOLOG_FORNECEDOR H;

-- One row per direct purchase order with the descriptions the module shows and its situation.
--
-- The situation follows what the module and the ERP write:
--   approved (APROVADO 'S') and sent (ENVIADA 1): "Aguardando Recebimento", or
--     "Recebimento em Atraso" once the expected delivery is before the server's date and some
--     item is not fully received (QUANTIDADE_RECEBIDA below QUANTIDADE);
--   approved, not sent: "Aprovado";
--   in the workflow (WORKFLOW 1): "Reprovado" when the newest answer of the purchase order
--     workflow (base table 2, key SEQUENCIAL_ORDEM_COMPRA) is a rejection 'R', else
--     "Liberado Aprovação";
--   otherwise "Pendente".
-- Descriptions come from master data by primary key, and the sub-queries read one order's
-- rows through an index, so a filter on company and emission date reaches ORDEM_COMPRA's
-- index and every column costs a lookup per listed order only.
CREATE OR REPLACE VIEW TAURA_MAT.V_ORDEM_COMPRA_DIRETA AS
SELECT O.ANO_ORDEM_COMPRA,
       O.NUMERO_ORDEM_COMPRA,
       O.SEQUENCIAL_ORDEM_COMPRA,
       O.NUMERO_ORDEM,
       O.CODIGO_EMPRESA,
       O.CODIGO_FORNECEDOR,
       O.ID_CATEGORIA_COMPRA_DIRETA,
       O.CODIGO_INDICE,
       O.DATA_EMISSAO,
       O.DATA_FATURAMENTO,
       O.PREVISAO_ENTREGA,
       O.PRAZO_ENTREGA,
       O.SEQUENCIAL_LOCAL_ENTREGA,
       O.SEQUENCIAL_TRANSPORTADORA,
       O.TIPO_FRETE,
       O.FRETE,
       O.DESCONTO,
       O.TIPO_DESCONTO,
       O.DESCONTO2,
       O.ACRESCIMOS,
       O.TIPO_ACRESCIMO,
       O.IPI,
       O.VALOR_TOTAL,
       O.ID_CONDICAO_PAGAMENTO_COMPRA,
       O.OBSERVACAO,
       O.ORIGEM,
       O.ID_ORDEM_VENDA,
       O.DIRETA,
       O.WORKFLOW,
       O.APROVADO,
       O.DATA_APROVADO,
       O.ENVIADA,
       O.DATA_ENVIO,
       O.USUARIO_CRIACAO,
       O.DATA_CRIACAO,
       O.ANO_PROCESSO,
       O.NUMERO_PROCESSO,
       O.VALOR_DESCONTOS,
       O.VALOR_ACRESCIMOS,
       CASE
         WHEN O.APROVADO = 'S' AND O.ENVIADA = 1 THEN
           CASE
             WHEN O.PREVISAO_ENTREGA < TRUNC(SYSDATE)
                  AND EXISTS (SELECT 1
                                FROM TAURA_MAT.ITEM_COMPRA IC
                               WHERE IC.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA
                                 AND IC.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA
                                 AND NVL(IC.QUANTIDADE_RECEBIDA, 0) < IC.QUANTIDADE)
               THEN 'Recebimento em Atraso'
             ELSE 'Aguardando Recebimento'
           END
         WHEN O.APROVADO = 'S' THEN 'Aprovado'
         WHEN O.WORKFLOW = 1 THEN
           CASE
             WHEN (SELECT H.RESPOSTA
                     FROM TAURA_GER.HISTORICO_WORKFLOW H
                    WHERE H.ID_TABELA_BASE = 2
                      AND H.CHAVE = O.SEQUENCIAL_ORDEM_COMPRA
                      AND H.ID_HISTORICO_WORKFLOW =
                          (SELECT MAX(H2.ID_HISTORICO_WORKFLOW)
                             FROM TAURA_GER.HISTORICO_WORKFLOW H2
                            WHERE H2.ID_TABELA_BASE = 2
                              AND H2.CHAVE = O.SEQUENCIAL_ORDEM_COMPRA)) = 'R'
               THEN 'Reprovado'
             ELSE 'Liberado Aprovação'
           END
         ELSE 'Pendente'
       END SITUACAO_COMPRA,
       DECODE(O.ORIGEM, 'O', 'Ordem Venda', 'Cadastro') ORIGEM_DESCRICAO,
       F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR,
       C.CODIGO CODIGO_CATEGORIA,
       C.DESCRICAO DESCRICAO_CATEGORIA,
       C.APLICACAO,
       C.SOLICITA_JUSTIFICATIVA,
       I.DESCRICAO DESCRICAO_MOEDA,
       I.CIFRA,
       E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,
       L.DESCRICAO_LOCAL LOCAL_ENTREGA,
       T.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA,
       NVL(O.REDESPACHO, '0') REDESPACHO
  FROM TAURA_MAT.ORDEM_COMPRA O,
       TAURA_FIS.EMPRESA E,
       TAURA_MAT.FORNECEDOR F,
       TAURA_MAT.CATEGORIA_COMPRA_DIRETA C,
       TAURA_FIN.INDICE I,
       TAURA_MAT.LOCAL_ENTREGA L,
       TAURA_VEN.TRANSPORTADORA T
 WHERE O.DIRETA = 1
   AND E.CODIGO_EMPRESA (+) = O.CODIGO_EMPRESA
   AND F.CODIGO_FORNECEDOR (+) = O.CODIGO_FORNECEDOR
   AND C.ID_CATEGORIA_COMPRA_DIRETA (+) = O.ID_CATEGORIA_COMPRA_DIRETA
   AND I.CODIGO_INDICE (+) = O.CODIGO_INDICE
   AND L.SEQUENCIAL_LOCAL_ENTREGA (+) = O.SEQUENCIAL_LOCAL_ENTREGA
   AND T.SEQUENCIAL_TRANSPORTADORA (+) = O.SEQUENCIAL_TRANSPORTADORA;
