/*
 * Writes a PDF file object by object to a device, handing out object numbers through Reserve and
 * Add and taking bodies through Put. Each object is either written at once or, with a background
 * thread, queued for a writer that records each object's byte offset. The page tree and resources
 * get numbers at construction, so every page from AddPage can name them before they exist. Finish
 * fills both in, adds catalog and info, waits for the queue to empty, and builds the
 * cross-reference table from the offsets. A failed write or compression stops all further output
 * and makes Finish return false.
 */
#include "PdfFile.h"

#include <zlib.h>

#include <QIODevice>
#include <QTimeZone>

namespace label {

namespace {

// Level 1 takes a third of the default level's time for page streams about
// 15 % larger: the whole file stays smaller than QPdfWriter's.
constexpr int kCompression = 1;

// At most this many objects wait for the writing thread, so that a fast
// drawing thread does not hold the whole file in memory.
constexpr size_t kMaxWaiting = 8;

// Returns an empty array when zlib fails. compressBound gives the worst-case size, so the buffer
// always suffices and is cut to the real length afterwards.
QByteArray compressed(const QByteArray& data) {
  uLongf size = compressBound(uLong(data.size()));
  QByteArray out(qsizetype(size), Qt::Uninitialized);
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                uLong(data.size()), kCompression) != Z_OK)
    return {};
  out.truncate(qsizetype(size));
  return out;
}

}  // namespace

CPdfFile::CPdfFile(QIODevice& out, QSize page, bool background, const QDateTime& created)
    : m_out(out), m_page(page), m_created(created) {
  // The second line holds bytes above 127, so that tools treat the file as binary.
  append(QByteArrayLiteral("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"));
  // Reserved first so that each page object can point at its parent and resources, which only
  // Finish writes.
  m_nPageTree = Reserve();
  m_nResources = Reserve();
  // Without a worker, enqueue writes each object on the calling thread.
  if (background) m_worker = std::thread([this] { work(); });
}

CPdfFile::~CPdfFile() {
  drain();
}

int CPdfFile::Reserve() {
  return m_nNext++;
}

int CPdfFile::Add(CPdfObject object) {
  const int number = Reserve();
  Put(number, std::move(object));
  return number;
}

void CPdfFile::Put(int number, CPdfObject object) {
  enqueue({number, std::move(object)});
}

void CPdfFile::AddPage(QByteArray content) {
  const int contents = Add({{}, std::move(content)});
  // The page refers to the contents stream written just before it.
  m_pages.push_back(Add({QByteArrayLiteral("<</Type/Page/Parent ") + QByteArray::number(m_nPageTree) +
                             " 0 R/Resources " + QByteArray::number(m_nResources) + " 0 R/Contents " +
                             QByteArray::number(contents) + " 0 R>>",
                         std::nullopt}));
}

bool CPdfFile::Finish(QByteArray resources) {
  Put(m_nResources, {std::move(resources), std::nullopt});
  QByteArray kids;
  for (int page : m_pages) kids += QByteArray::number(page) + " 0 R ";
  Put(m_nPageTree, {"<</Type/Pages/Kids[" + kids.trimmed() + "]/Count " + QByteArray::number(qsizetype(m_pages.size())) +
                        "/MediaBox[0 0 " + QByteArray::number(m_page.width()) + ' ' +
                        QByteArray::number(m_page.height()) + "]>>",
                    std::nullopt});
  const int catalog = Add({"<</Type/Catalog/Pages " + QByteArray::number(m_nPageTree) + " 0 R>>", std::nullopt});
  // Written in UTC, hence the Z after the digits.
  const QByteArray date = m_created.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
  const int info = Add({"<</Creator(Tavik Sorvia)/CreationDate(D:" + date + "Z)>>", std::nullopt});
  // The worker updates m_pos and m_offsets, so both are read only after it has finished.
  drain();
  if (m_bFailed) return false;
  const qint64 xref = m_pos;
  // Entry 0 is the free-list head; every entry is exactly 20 bytes, e.g. offset 1234 gives
  // "0000001234 00000 n \n".
  QByteArray table = "xref\n0 " + QByteArray::number(m_nNext) + "\n0000000000 65535 f \n";
  char entry[32];
  for (int number = 1; number < m_nNext; ++number) {
    const qint64 offset = size_t(number) < m_offsets.size() ? m_offsets[size_t(number)] : -1;
    if (offset < 0) return false;  // a reserved object was never written
    std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offset));
    table.append(entry, 20);
  }
  table += "trailer\n<</Size " + QByteArray::number(m_nNext) + "/Root " + QByteArray::number(catalog) +
           " 0 R/Info " + QByteArray::number(info) + " 0 R>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  append(table);
  return !m_bFailed;
}

void CPdfFile::enqueue(Job job) {
  if (!m_worker.joinable()) {
    write(job);
    return;
  }
  std::unique_lock lock(m_mutex);
  // Blocks the drawing thread while kMaxWaiting jobs are queued.
  m_room.wait(lock, [this] { return m_jobs.size() < kMaxWaiting; });
  m_jobs.push_back(std::move(job));
  m_ready.notify_one();
}

void CPdfFile::write(const Job& job) {
  if (m_bFailed) return;
  // Reserved objects can arrive after higher numbers, so gaps are filled with -1, which Finish
  // treats as never written.
  if (m_offsets.size() <= size_t(job.number)) m_offsets.resize(size_t(job.number) + 1, -1);
  m_offsets[size_t(job.number)] = m_pos;
  QByteArray bytes = QByteArray::number(job.number) + " 0 obj\n";
  if (job.object.stream) {
    const QByteArray data = compressed(*job.object.stream);
    if (data.isEmpty() && !job.object.stream->isEmpty()) {
      m_bFailed = true;
      return;
    }
    bytes += "<<" + job.object.body + "/Length " + QByteArray::number(data.size()) + "/Filter/FlateDecode>>\nstream\n";
    bytes += data;
    bytes += "\nendstream\nendobj\n";
  } else {
    bytes += job.object.body + "\nendobj\n";
  }
  append(bytes);
}

void CPdfFile::append(const QByteArray& bytes) {
  if (m_bFailed) return;
  if (m_out.write(bytes) != bytes.size()) {
    m_bFailed = true;
    return;
  }
  m_pos += bytes.size();
}

void CPdfFile::work() {
  for (;;) {
    std::unique_lock lock(m_mutex);
    m_ready.wait(lock, [this] { return !m_jobs.empty() || m_bStop; });
    // Ends only once stop is set and the queue is empty, so queued jobs are always written first.
    if (m_jobs.empty()) return;
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    // Lets drain see that the job just taken off the queue is still being written.
    m_bBusy = true;
    m_room.notify_one();
    lock.unlock();
    write(job);
    lock.lock();
    m_bBusy = false;
    m_room.notify_all();
  }
}

void CPdfFile::drain() {
  if (!m_worker.joinable()) return;
  {
    std::unique_lock lock(m_mutex);
    // An empty queue alone is not enough; the job in hand must also be written before stopping.
    m_room.wait(lock, [this] { return m_jobs.empty() && !m_bBusy; });
    m_bStop = true;
    m_ready.notify_one();
  }
  m_worker.join();
}

}  // namespace label
