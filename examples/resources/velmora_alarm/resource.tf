resource "velmora_notification_channel" "oncall" {
  name = "oncall-email"
  type = "email"
  config_json = jsonencode({
    address = "oncall@example.com"
  })
}

resource "velmora_alarm" "example" {
  name                = "cpu-high"
  metric_namespace    = "compute"
  metric_name         = "cpu_percent"
  statistic           = "Average"
  comparison_operator = "GreaterThanThreshold"
  threshold           = 80
  period_seconds      = 60
  evaluation_periods  = 5
  datapoints_to_alarm = 3
  alarm_actions       = [velmora_notification_channel.oncall.id]
}
