#pragma once
// Planning with the bound values. The ERP's statements often filter with expressions whose
// value depends on bind values alone: "DECODE(:EMPRESA, 0, V.CODIGO_EMPRESA, :EMPRESA)" (0 means
// every company), "NVL(:ID, 0)", or a mode switch "AND :ORIGEM = 'C'" on one branch of an OR.
// Written so, the filter hides its columns from SQLite's planner and every query scans. At
// execution time the binds are known, so these fold points are decided first (one small
// "SELECT" with the same translation, hence the same semantics, as the statement itself) and
// the statement is translated once more with the decisions settled (translator.h, BindFacts):
//
//   - a predicate of binds and literals becomes the constant 1, 0 or NULL, and AND / OR / NOT
//     over it simplify in Oracle's three-valued logic (in WHERE, NULL filters like false);
//   - DECODE, CASE, NVL and NVL2 whose choice depends on binds alone become the chosen branch;
//     a chosen column keeps the no-affinity comparison of the CASE it replaces (a unary +),
//     and "col = col" that results becomes "col IS NOT NULL", the rows it is true for.
//
// Sub-expressions of literals alone ("DECODE(1, 0, V.CODIGO_EMPRESA, 1)", "'C' = 'C'", as a
// statement written with its values in place of binds has them) are fold points too, decided
// the same way: Oracle's optimizer folds them before it plans, and so must we.
//
// The specialised statement holds the binds as parameters, so it serves every set of bind
// values with the same decisions; the session caches it by statement text and decisions.

#include "ast.h"
#include "translator.h"

#include <vector>

namespace erp::erpdb::sql {

enum class FoldKind {
    Predicate,  // decision: kFalse, kTrue or kUnknown
    Decode,     // decision: index of the matching search value, or kOtherwise
    Case,       // decision: index of the first true WHEN, or kOtherwise
    Nvl,        // NVL, NVL2; decision: kTrue when the first argument is null, else kFalse
};

inline constexpr int kFalse = 0;
inline constexpr int kTrue = 1;
inline constexpr int kUnknown = 2;
inline constexpr int kOtherwise = -1;

struct FoldPoint {
    const Expr* expr = nullptr;
    FoldKind kind = FoldKind::Predicate;
};

// The fold points of a query (sub-queries included), outermost first; empty when none of its
// expressions depends on binds and literals alone.
std::vector<FoldPoint> findFoldPoints(const Query& query);

// "SELECT d1, d2, ..." with one integer column per point, its decision for the bound values.
Translation translateDecisions(const std::vector<FoldPoint>& points, Environment& env);

// True when e has a value fixed by binds and literals: no column, variable, sub-query, clock,
// sequence or routine, only operators and pure built-in functions.
bool dependsOnBindsOnly(const Expr& e);

}  // namespace erp::erpdb::sql
