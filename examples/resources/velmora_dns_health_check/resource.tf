resource "velmora_dns_health_check" "example" {
  name     = "web-http"
  address  = "203.0.113.10"
  port     = 80
  protocol = "http"
  path     = "/healthz"
}
