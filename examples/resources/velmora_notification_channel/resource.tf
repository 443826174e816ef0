variable "webhook_token" {
  description = "Bearer token the receiving service expects."
  type        = string
  sensitive   = true
}

resource "velmora_notification_channel" "example" {
  name = "oncall-webhook"
  type = "webhook"
  config_json = jsonencode({
    url = "https://hooks.example.com/velmora"
    headers = {
      Authorization = "Bearer ${var.webhook_token}"
    }
  })
}
