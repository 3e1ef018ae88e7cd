#pragma once
// A PDF file as it is written: its header, numbered objects (streams
// compressed with zlib), the page tree of pages of one size, the catalog,
// the document information, the cross-reference table and the trailer.
// Objects may be compressed and written on a second thread while the caller
// makes the next ones; the bytes are the same either way.

#include <QByteArray>
#include <QDateTime>
#include <QSize>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "PdfObject.h"

class QIODevice;

namespace label {

class CPdfFile {
 public:
  // Pages of `page` points; `background` compresses and writes objects on a
  // second thread. `created` is the file's creation date.
  CPdfFile(QIODevice& out, QSize page, bool background, const QDateTime& created);
  ~CPdfFile();
  CPdfFile(const CPdfFile&) = delete;
  CPdfFile& operator=(const CPdfFile&) = delete;

  // A number for an object that is written later with Put.
  int Reserve();
  // Writes an object under a new number, which it returns.
  int Add(CPdfObject object);
  // Writes the object of a number from Reserve.
  void Put(int number, CPdfObject object);
  // Adds a page drawn by `content`; every page has the resources of the
  // object Resources() names.
  void AddPage(QByteArray content);
  int Resources() const { return m_nResources; }
  int Pages() const { return int(m_pages.size()); }
  // The number the next new object gets.
  int NextNumber() const { return m_nNext; }

  // Writes the resources, the page tree, catalog, information, cross-reference
  // table and trailer; false when any write failed.
  bool Finish(QByteArray resources);
  // False once a write has failed.
  bool Good() const { return !m_bFailed; }

 private:
  struct Job {
    int number;
    CPdfObject object;
  };
  void enqueue(Job job);
  void write(const Job& job);
  void append(const QByteArray& bytes);
  void work();
  void drain();

  QIODevice& m_out;
  QSize m_page;
  QDateTime m_created;
  int m_nNext = 1;
  int m_nPageTree = 0, m_nResources = 0;
  std::vector<int> m_pages;
  // Written by the writing thread (or the caller without one).
  std::vector<qint64> m_offsets;
  qint64 m_pos = 0;
  std::atomic<bool> m_bFailed = false;
  // The queue to the writing thread.
  std::mutex m_mutex;
  std::condition_variable m_ready, m_room;
  std::deque<Job> m_jobs;
  bool m_bBusy = false, m_bStop = false;
  std::thread m_worker;
};

}  // namespace label
