object Form1: TForm
  object Control1: TQXTimeView
    CaptionHeight = 2147483647
  end
end
