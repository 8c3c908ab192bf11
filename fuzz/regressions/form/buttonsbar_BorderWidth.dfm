object Form1: TForm
  object Control1: TQXCTButtonsBar
    BorderWidth = 2147483647
  end
end
