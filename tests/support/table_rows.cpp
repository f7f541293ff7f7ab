/*
 * Runs a query and returns every row as strings, in the recordset's column order: NULL as
 * "<null>", text as stored, and numbers through text::plainNumber.
 */
#include "support/table_rows.h"

#include "store/recordset.h"
#include "text/mask.h"

namespace tav::testing {

std::vector<std::vector<std::string>> tableRows(store::Database& db, std::string_view sql) {
    store::Recordset rs = store::Recordset::open(db, sql);
    std::vector<std::vector<std::string>> out;
    for (; !rs.eof(); rs.moveNext()) {
        std::vector<std::string> row;
        for (const std::string& column : rs.columnNames()) {
            const store::Value& v = rs.field(column);
            row.push_back(v.isNull() ? "<null>" : v.isText() ? v.asText() : text::plainNumber(v.asDouble()));
        }
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace tav::testing
