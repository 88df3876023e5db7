#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// A value by SQLite storage class: null, integer, real, text, blob.
using DataValue = std::variant<std::monostate, int, double, std::string, std::vector<uint8_t>>;

// One result row: column name to value.
class DataRow {
 public:
  // A name that is not a column gives null.
  const DataValue& operator[](const std::string& column) const;
  void set(const std::string& column, DataValue value) { values_[column] = std::move(value); }
  bool has(const std::string& column) const { return values_.count(column) > 0; }

  // Text of a text column; none for null or any other class.
  std::optional<std::string> getText(const std::string& column) const;
  // Integer of an integer column; `fallback` for anything else.
  int getInt(const std::string& column, int fallback = 0) const;

 private:
  std::map<std::string, DataValue> values_;
};

class DataTable {
 public:
  std::vector<std::string> Columns;  // in result order
  std::vector<DataRow> Rows;
};
