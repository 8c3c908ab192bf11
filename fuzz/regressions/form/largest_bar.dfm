object Form1: TForm
  Left = 0
  object Bar1: TQXBar
    Left = -32767
    Top = 32767
    Width = 32767
    Height = 32767
    GroupCaptionHeight = -32767
  end
end
