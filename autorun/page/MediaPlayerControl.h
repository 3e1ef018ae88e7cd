#pragma once
// The media player control: a Qt Multimedia player with a video area, with
// the members that scripts of projects written for the original platform's
// media player use. Play states are numbered as that player numbers them.

#include <QMediaPlayer>
#include <QString>
#include <QWidget>

class QAudioOutput;
class QVideoWidget;

namespace autorun {

class CProjectFolders;

class CMediaPlayerControl : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString URL READ URL WRITE SetURL)
  Q_PROPERTY(double currentPosition READ CurrentPosition WRITE SetCurrentPosition)
  Q_PROPERTY(int playState READ PlayState)

 public:
  // The original player's play states.
  enum State { Undefined = 0, Stopped = 1, Paused = 2, Playing = 3, MediaEnded = 8, Ready = 10 };

  // Relative file names are taken from the project's folders (none: from the
  // current folder).
  explicit CMediaPlayerControl(QWidget* parent = nullptr, const CProjectFolders* folders = nullptr);

  QString URL() const { return m_strURL; }
  // An address, or a file name relative to the project; playback starts at
  // once, as the original player's autoStart does.
  void SetURL(const QString& url);
  // Seconds from the start.
  double CurrentPosition() const;
  void SetCurrentPosition(double seconds);
  int PlayState() const { return m_nState; }
  QMediaPlayer& Player() { return m_player; }

 public slots:
  void play();
  void stop();
  void pause();

 signals:
  void PlayStateChange(int NewState);

 private:
  void SetState(int state);

  const CProjectFolders* const m_pFolders;
  QMediaPlayer m_player;
  QAudioOutput* m_pAudio;
  QVideoWidget* m_pVideo;
  QString m_strURL;
  int m_nState = Undefined;
};

}  // namespace autorun
