-- The engine's own objects on the server: its catalog of the ERP's objects with their Oracle
-- column types, the ERP's users, the module roles' passwords, and the checks the ERP's tables use.
CREATE SCHEMA IF NOT EXISTS erpdb;
GRANT USAGE ON SCHEMA erpdb TO PUBLIC;
-- Role passwords are kept as bcrypt hashes.
CREATE EXTENSION IF NOT EXISTS pgcrypto WITH SCHEMA erpdb;

CREATE TABLE IF NOT EXISTS erpdb.object (
  name text PRIMARY KEY,
  kind text NOT NULL,
  temporary boolean NOT NULL DEFAULT false,
  delete_on_commit boolean NOT NULL DEFAULT false,
  table_name text,
  columns text NOT NULL DEFAULT ''
);
GRANT SELECT ON erpdb.object TO PUBLIC;

CREATE TABLE IF NOT EXISTS erpdb.erp_user (
  name text PRIMARY KEY,
  administrator boolean NOT NULL DEFAULT false
);
GRANT SELECT ON erpdb.erp_user TO PUBLIC;

CREATE TABLE IF NOT EXISTS erpdb.role_password (
  role text PRIMARY KEY,
  hash text NOT NULL
);
REVOKE ALL ON erpdb.role_password FROM PUBLIC;

-- "S.T" as the server names it: "S"."T".
CREATE OR REPLACE FUNCTION erpdb.object_sql(name text) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT format('%I.%I', split_part(name, '.', 1), substr(name, strpos(name, '.') + 1)) $$;

-- The relation or sequence of an "S.T" name, found without the rights a name lookup needs (a
-- session without the module's role may not use the schema): NULL when there is none.
CREATE OR REPLACE FUNCTION erpdb.object_oid(name text) RETURNS oid
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT c.oid FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
        WHERE n.nspname = split_part(name, '.', 1) AND c.relname = substr(name, strpos(name, '.') + 1) $$;

-- Whether the session may use an object: the right on it and the use of its schema.
CREATE OR REPLACE FUNCTION erpdb.may(name text, privilege text) RETURNS boolean
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT CASE WHEN o IS NULL THEN false
                    ELSE has_schema_privilege(split_part(name, '.', 1), 'USAGE')
                         AND CASE WHEN privilege = 'USAGE' THEN has_sequence_privilege(o, 'USAGE')
                                  ELSE has_table_privilege(o, privilege) END END
        FROM (SELECT erpdb.object_oid(name) AS o) x $$;

-- Whether the key (password_hash.h's roleKey of the password) enables the role: NULL when there
-- is no such role. Only the answer leaves the function, never the hash. Every check counts in the
-- user's own sequence (erpdb."role_tries:USER", made with the user), which a rolled-back
-- transaction does not undo; a right key starts the count again. After ten wrong keys in a row
-- the user may enable no role until an administrator sets his password or the role's again.
CREATE OR REPLACE FUNCTION erpdb.check_role_password(role_name text, key text) RETURNS boolean
  LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, erpdb, pg_temp
  AS $$
DECLARE
  tries pg_catalog.regclass := pg_catalog.to_regclass(pg_catalog.format('erpdb.%I', 'role_tries:' || session_user));
  stored pg_catalog.text;
BEGIN
  SELECT p.hash INTO stored FROM erpdb.role_password p WHERE p.role = role_name;
  IF NOT FOUND THEN RETURN NULL; END IF;
  IF tries IS NULL OR pg_catalog.nextval(tries) > 10 THEN
    RAISE EXCEPTION USING MESSAGE = 'ORA-28000: the account is locked', ERRCODE = 'P0001';
  END IF;
  IF stored = erpdb.crypt(key, stored) THEN
    PERFORM pg_catalog.setval(tries, 1, false);
    RETURN true;
  END IF;
  RETURN false;
END $$;
REVOKE ALL ON FUNCTION erpdb.check_role_password(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION erpdb.check_role_password(text, text) TO PUBLIC;
