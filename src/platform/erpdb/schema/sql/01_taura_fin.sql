-- TAURA_FIN: currencies, cities, banks and the financial calendar.

CREATE TABLE TAURA_FIN.INDICE (
    CODIGO_INDICE   NUMBER(4)     NOT NULL,
    DESCRICAO       VARCHAR2(60)  NOT NULL,
    CIFRA           VARCHAR2(5)   NOT NULL,
    SIGLA_ISO       CHAR(3),
    ATIVO           NUMBER(1)     DEFAULT 1 NOT NULL,
    CONSTRAINT PK_INDICE PRIMARY KEY (CODIGO_INDICE)
);

CREATE TABLE TAURA_FIN.CIDADE (
    CODIGO_CIDADE   NUMBER(7)     NOT NULL,
    NOME            VARCHAR2(60)  NOT NULL,
    UF              CHAR(2)       NOT NULL,
    CODIGO_IBGE     NUMBER(7),
    CONSTRAINT PK_CIDADE PRIMARY KEY (CODIGO_CIDADE)
);

CREATE TABLE TAURA_FIN.BANCO (
    CODIGO_BANCO    NUMBER(3)     NOT NULL,
    NOME            VARCHAR2(60)  NOT NULL,
    ATIVO           NUMBER(1)     DEFAULT 1 NOT NULL,
    CONSTRAINT PK_BANCO PRIMARY KEY (CODIGO_BANCO)
);

-- Days on which no payment falls. A row without a company applies to every company; FIXO 1
-- repeats the day and month every year (national holidays), 0 is that date only.
CREATE TABLE TAURA_FIN.FERIADO (
    ID_FERIADO      NUMBER(8)     NOT NULL,
    CODIGO_EMPRESA  NUMBER(4),
    DATA            DATE          NOT NULL,
    DESCRICAO       VARCHAR2(60)  NOT NULL,
    FIXO            NUMBER(1)     DEFAULT 0 NOT NULL,
    CONSTRAINT PK_FERIADO PRIMARY KEY (ID_FERIADO)
);
CREATE INDEX TAURA_FIN.IX_FERIADO_DATA ON TAURA_FIN.FERIADO (DATA);
