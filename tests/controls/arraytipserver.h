#pragma once
// Feeds the tip-of-the-day dialog from the program's in-memory data server,
// whose rows carry the fields HEADING, TIPTEXT and SHOWMORE: the dialog
// knows only its own small server interface, so any table can stand behind
// it.
#include "controls/tipserver.h"
#include "services/arrayserver.h"

namespace vz::test {

class ArrayTipServer : public TipServer {
public:
  // The server is not owned and must outlive this object.
  explicit ArrayTipServer(ARRAYSERVER &server) : m_server(server) {}

  int recordCount() const override { return m_server.RECCOUNT(); }
  int recNo() const override { return m_server.RECNO(); }
  void goTop() override { m_server.GOTOP(); }
  void goTo(int record) override { m_server.GOTO(record); }
  void skip(int records) override { m_server.SKIP(records); }
  bool eof() const override { return m_server.ISEOF(); }
  QVariant fieldGet(const QString &name) const override { return m_server.FIELDGET(name); }
  void close() override { m_server.CLOSE(); }

private:
  ARRAYSERVER &m_server;
};

} // namespace vz::test
