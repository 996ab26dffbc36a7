// Game-data rows: one row per account per table, read and written only by their owner.
#include "backend/json_body.h"
#include "backend/service_core.h"
#include "backend/wire_values.h"

namespace backend {

// An account without a row gets an empty list rather than an error, provided storage reports no
// failure.
Result<nlohmann::json> ServiceCore::ReadOwnRows(const Call& call) {
  auto table = Table(call);
  if (!table) return table.error();
  auto rows = storage_->ReadOwnRows((*table)->name, call.account);
  if (!rows) return rows.error();
  nlohmann::json list = nlohmann::json::array();
  for (const storage::Row& row : *rows) {
    nlohmann::json wired = {{"inDate", WireText(row.inDate)}, {"owner_inDate", WireText(row.ownerInDate)}};
    // Columns sit beside the two keys in one flat object, not in an object of their own.
    for (const auto& [name, value] : row.columns) wired[name] = WireNumber(value);
    list.push_back(std::move(wired));
  }
  return nlohmann::json{{"rows", std::move(list)}};
}

Result<nlohmann::json> ServiceCore::InsertRow(const Call& call) {
  auto table = Table(call);
  if (!table) return table.error();
  auto columns = Columns(**table, call.body);
  if (!columns) return columns.error();
  // The server picks the row key and takes the owner from the call, so neither can be set by the
  // request body.
  storage::Row row{inDates_.Next(), call.account, std::move(*columns)};
  auto inserted = storage_->InsertRow((*table)->name, row, clock_->Now());
  if (!inserted) return inserted.error();
  // Storage reports an existing row as an outcome, not as an error, so this needs its own test
  // after the one above.
  if (*inserted == storage::WriteOutcome::Duplicate) {
    return Duplicated("This account already has a row in the table " + (*table)->name + "; read it to learn its key.");
  }
  return nlohmann::json{{"inDate", row.inDate}};
}

// The row key comes from the path and the new column values from the body; ownership is settled by
// storage.
Result<nlohmann::json> ServiceCore::UpdateRow(const Call& call) {
  auto table = Table(call);
  if (!table) return table.error();
  auto owner = OptionalText(call.body, "ownerInDate");
  if (!owner) return owner.error();
  auto columns = Columns(**table, call.body);
  if (!columns) return columns.error();
  // The owner in the body is optional and can only lead to an early refusal. The update below
  // still passes call.account, so leaving the field out gains no access to another's row.
  if (*owner && **owner != call.account) return Forbidden("This row belongs to another account.");
  // at() throws when the parameter is absent, so the route's pattern must keep a segment named
  // {inDate}.
  auto updated = storage_->UpdateRow((*table)->name, call.params.at("inDate"), call.account, *columns, clock_->Now());
  if (!updated) return updated.error();
  if (*updated == storage::WriteOutcome::NotFound) return NotFound("There is no row with this key.");
  if (*updated == storage::WriteOutcome::Forbidden) return Forbidden("This row belongs to another account.");
  return nlohmann::json::object();
}

}  // namespace backend
