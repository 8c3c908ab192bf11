object Form1: TForm
  object Control1: TQXTimeView
    RulerWidth = 2147483647
  end
end
