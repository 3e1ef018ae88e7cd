/*
 * Wraps QMediaPlayer in a widget that its video area fills, and turns Qt's playback states and
 * media statuses into the numbers in State, emitted through PlayStateChange only on a change.
 * SetURL takes either a network address or a project file and starts playback; positions are
 * converted between seconds and Qt's milliseconds.
 */
#include "MediaPlayerControl.h"

#include <QAudioOutput>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

#include "Cp1252.h"
#include "ProjectPath.h"

namespace autorun {

CMediaPlayerControl::CMediaPlayerControl(QWidget* parent, const CProjectFolders* folders)
    : QWidget(parent), m_pFolders(folders), m_pAudio(new QAudioOutput(this)), m_pVideo(new QVideoWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_pVideo);
  m_player.setAudioOutput(m_pAudio);
  m_player.setVideoOutput(m_pVideo);
  // A stop at the end of the media is reported as MediaEnded, not Stopped.
  connect(&m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
    switch (state) {
      case QMediaPlayer::PlayingState: SetState(Playing); break;
      case QMediaPlayer::PausedState: SetState(Paused); break;
      case QMediaPlayer::StoppedState:
        SetState(m_player.mediaStatus() == QMediaPlayer::EndOfMedia ? MediaEnded : Stopped);
        break;
    }
  });
  connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
    // Ready is reported only for a load while the state is still Undefined.
    if (status == QMediaPlayer::LoadedMedia && m_nState == Undefined) SetState(Ready);
    // The end may come just before or after the player stops.
    if (status == QMediaPlayer::EndOfMedia) SetState(MediaEnded);
  });
}

void CMediaPlayerControl::SetURL(const QString& url) {
  m_strURL = url;
  const QUrl address(url);
  // A scheme of one letter is taken as a file name, so a path such as C:\clip.avi is not read as
  // an address.
  if (address.isValid() && address.scheme().size() > 1) {
    m_player.setSource(address);
  } else {
    // File names are kept as Windows-1252 text; they are resolved against the project's folders
    // when there are any, then made native.
    const std::string name = cp1252::fromUtf16(url.toStdU16String());
    const std::string path = m_pFolders ? m_pFolders->Resolve(name) : name;
    m_player.setSource(QUrl::fromLocalFile(QString::fromStdString(projectpath::nativeName(path))));
  }
  // An empty URL clears the source without playing.
  if (!url.isEmpty()) m_player.play();
}

double CMediaPlayerControl::CurrentPosition() const { return static_cast<double>(m_player.position()) / 1000.0; }

void CMediaPlayerControl::SetCurrentPosition(double seconds) {
  // 2.5 seconds becomes 2500 ms; fractions of a millisecond are cut off.
  m_player.setPosition(static_cast<qint64>(seconds * 1000.0));
}

void CMediaPlayerControl::play() { m_player.play(); }

void CMediaPlayerControl::stop() { m_player.stop(); }

void CMediaPlayerControl::pause() { m_player.pause(); }

// Equal states are dropped, so EndOfMedia and the stop that comes with it emit MediaEnded only
// once.
void CMediaPlayerControl::SetState(int state) {
  if (state == m_nState) return;
  m_nState = state;
  emit PlayStateChange(state);
}

}  // namespace autorun
