object Form1: TForm
  object Control1: TQXCTButtonsBar
    ButtonWidth = -32767
    ButtonHeight = -32767
    BorderWidth = -32767
  end
end
