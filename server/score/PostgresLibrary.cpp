/*
 * Looks up the libpq functions by name once and keeps them as a table. Get runs Open on its first
 * call, and a failed result is kept as well, so later calls report the same error without another
 * try.
 */
#include "server/score/PostgresLibrary.h"

#include "engine/core/RunTimeLibrary.h"

namespace tz::score {

namespace {

PostgresLibrary Open(std::string& error) {
  // The library's name as Debian's libpq5 installs it (the soname it is linked by).
  static RunTimeLibrary lib("libpq.so.5");
  PostgresLibrary p;
  bool all = lib.Find("PQconnectdb", p.connectdb);
  // &= rather than && lets each lookup run even after one has failed.
  all &= lib.Find("PQstatus", p.status);
  all &= lib.Find("PQreset", p.reset);
  all &= lib.Find("PQfinish", p.finish);
  all &= lib.Find("PQerrorMessage", p.errorMessage);
  all &= lib.Find("PQsetNoticeProcessor", p.setNoticeProcessor);
  all &= lib.Find("PQprepare", p.prepare);
  all &= lib.Find("PQexec", p.exec);
  all &= lib.Find("PQexecPrepared", p.execPrepared);
  all &= lib.Find("PQresultStatus", p.resultStatus);
  all &= lib.Find("PQresultErrorMessage", p.resultErrorMessage);
  all &= lib.Find("PQntuples", p.ntuples);
  all &= lib.Find("PQgetvalue", p.getvalue);
  all &= lib.Find("PQgetlength", p.getlength);
  all &= lib.Find("PQclear", p.clear);
  if (!all || !lib.ok()) {
    error = lib.error();
    // A null connectdb marks the whole table as unusable; Get tests just this pointer.
    p.connectdb = nullptr;
  }
  return p;
}

}  // namespace

const PostgresLibrary* PostgresLibrary::Get(std::string* error) {
  static std::string openError;
  static const PostgresLibrary table = Open(openError);
  if (!table.connectdb) {
    if (error) *error = openError;
    return nullptr;
  }
  return &table;
}

}  // namespace tz::score
