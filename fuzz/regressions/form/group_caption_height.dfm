object Form1: TForm
  Left = 0
  object Bar1: TQXBar
    GroupCaptionHeight = 2147483647
  end
end
