/*
 * Gathers the streamed tables of a document into one vector, where each row goes to the table
 * begun last, and moves the vector out.
 */
#include "reader/table_document.h"

namespace {

class TableCollector : public TableVisitor {
 public:
  void begin_table() override { tables.emplace_back(); }
  void row(const Row& cells) override { tables.back().push_back(cells); }
  void end_table() override {}

  std::vector<Table> tables;
};

}  // namespace

std::vector<Table> read_all_tables(TableDocument& document) {
  TableCollector collector;
  document.read_tables(collector);
  return std::move(collector.tables);
}
